/*
 * Holds the settings of a window's message boxes and publishes each one as a Qt property, so it
 * can be read and written by name. Pictures live in one array indexed by TButton and texts in one
 * indexed by TText. Every named getter and setter forwards to Glyph/SetGlyph or Text/SetText with
 * a fixed index. SetBGCaptions alone rewrites many texts at once, so a later change of BGCaptions
 * overwrites captions that were set one by one.
 */
#pragma once

#include <QFont>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <array>

// The look of a window's message boxes: the texts of the standard dialog
// buttons, the captions of the four kinds of box, a picture per button, how
// many images each picture holds and the font of the dialog's controls.
// BGCaptions fills every text with the Bulgarian or the English set.
class TMessageController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QPixmap BtnYesGlyph READ BtnYesGlyph WRITE SetBtnYesGlyph)
    Q_PROPERTY(QPixmap BtnNoGlyph READ BtnNoGlyph WRITE SetBtnNoGlyph)
    Q_PROPERTY(QPixmap BtnOKGlyph READ BtnOKGlyph WRITE SetBtnOKGlyph)
    Q_PROPERTY(QPixmap BtnCancelGlyph READ BtnCancelGlyph WRITE SetBtnCancelGlyph)
    Q_PROPERTY(QPixmap BtnAbortGlyph READ BtnAbortGlyph WRITE SetBtnAbortGlyph)
    Q_PROPERTY(QPixmap BtnRetryGlyph READ BtnRetryGlyph WRITE SetBtnRetryGlyph)
    Q_PROPERTY(QPixmap BtnIgnoreGlyph READ BtnIgnoreGlyph WRITE SetBtnIgnoreGlyph)
    Q_PROPERTY(QPixmap BtnAllGlyph READ BtnAllGlyph WRITE SetBtnAllGlyph)
    Q_PROPERTY(QPixmap BtnNoToAllGlyph READ BtnNoToAllGlyph WRITE SetBtnNoToAllGlyph)
    Q_PROPERTY(QPixmap BtnYesToAllGlyph READ BtnYesToAllGlyph WRITE SetBtnYesToAllGlyph)
    Q_PROPERTY(QPixmap BtnHelpGlyph READ BtnHelpGlyph WRITE SetBtnHelpGlyph)
    Q_PROPERTY(QString BtnYesCaption READ BtnYesCaption WRITE SetBtnYesCaption)
    Q_PROPERTY(QString BtnNoCaption READ BtnNoCaption WRITE SetBtnNoCaption)
    Q_PROPERTY(QString BtnOKCaption READ BtnOKCaption WRITE SetBtnOKCaption)
    Q_PROPERTY(QString BtnCancelCaption READ BtnCancelCaption WRITE SetBtnCancelCaption)
    Q_PROPERTY(QString BtnAbortCaption READ BtnAbortCaption WRITE SetBtnAbortCaption)
    Q_PROPERTY(QString BtnRetryCaption READ BtnRetryCaption WRITE SetBtnRetryCaption)
    Q_PROPERTY(QString BtnIgnoreCaption READ BtnIgnoreCaption WRITE SetBtnIgnoreCaption)
    Q_PROPERTY(QString BtnAllCaption READ BtnAllCaption WRITE SetBtnAllCaption)
    Q_PROPERTY(QString BtnNoToAllCaption READ BtnNoToAllCaption WRITE SetBtnNoToAllCaption)
    Q_PROPERTY(QString BtnYesToAllCaption READ BtnYesToAllCaption WRITE SetBtnYesToAllCaption)
    Q_PROPERTY(QString BtnHelpCaption READ BtnHelpCaption WRITE SetBtnHelpCaption)
    Q_PROPERTY(QString InputQueryConfirmBtnCaption READ InputQueryConfirmBtnCaption WRITE SetInputQueryConfirmBtnCaption)
    Q_PROPERTY(QString InputQueryCancelBtnCaption READ InputQueryCancelBtnCaption WRITE SetInputQueryCancelBtnCaption)
    Q_PROPERTY(QString WarningMsgCaption READ WarningMsgCaption WRITE SetWarningMsgCaption)
    Q_PROPERTY(QString ErrorMsgCaption READ ErrorMsgCaption WRITE SetErrorMsgCaption)
    Q_PROPERTY(QString InformationMsgCaption READ InformationMsgCaption WRITE SetInformationMsgCaption)
    Q_PROPERTY(QString ConfirmationMSgCaption READ ConfirmationMSgCaption WRITE SetConfirmationMSgCaption)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(bool BGCaptions READ BGCaptions WRITE SetBGCaptions)
    Q_PROPERTY(QFont ComponentsFont READ ComponentsFont WRITE SetComponentsFont)

public:
    // The buttons, in the order of their pictures.
    enum TButton { bYes, bNo, bOK, bCancel, bAbort, bRetry, bIgnore, bAll, bNoToAll, bYesToAll, bHelp, ButtonCount };
    // The texts, in the order of the two text sets.
    enum TText {
        // tBtnHelp sits fifth here but bHelp is last in TButton, so a TButton value cannot be used
        // as a TText value or the other way round. kCaptions follows this order entry for entry,
        // and TextCount is its length.
        tBtnYes, tBtnNo, tBtnOK, tBtnCancel, tBtnHelp, tBtnAbort, tBtnRetry, tBtnIgnore, tBtnAll, tBtnNoToAll,
        tBtnYesToAll, tInputQueryConfirmBtn, tInputQueryCancelBtn, tWarningMsg, tErrorMsg, tInformationMsg,
        tConfirmationMsg, TextCount
    };

    // Starts with empty pictures, NumGlyphs 1 and the Bulgarian texts.
    explicit TMessageController(QObject *owner = nullptr);

    // The text set that BGCaptions writes: Bulgarian when `bulgarian`, else English.
    static QString CaptionOf(TText text, bool bulgarian);

    // std::array::at throws std::out_of_range for ButtonCount or any larger index rather than
    // reading past the array. The answered reference points into the controller and shows the next
    // SetGlyph for that button.
    const QPixmap &Glyph(TButton button) const { return m_glyphs.at(button); }
    // Keeps its own copy of `glyph`.
    void SetGlyph(TButton button, const QPixmap &glyph) { m_glyphs.at(button) = glyph; }
    // The same bounds check applies to texts, and the reference follows later SetText or
    // SetBGCaptions writes.
    const QString &Text(TText text) const { return m_texts.at(text); }
    // Sets one text; BGCaptions keeps its value.
    void SetText(TText text, const QString &value) { m_texts.at(text) = value; }

    // The getter answers the stored value, which SetNumGlyphs has already clamped to 1..4.
    int NumGlyphs() const { return m_numGlyphs; }
    // Stores `value` clamped to 1..4.
    void SetNumGlyphs(int value);
    bool BGCaptions() const { return m_bgCaptions; }
    // A new value overwrites all seventeen texts with its set; the held value changes nothing.
    void SetBGCaptions(bool value);
    // Starts as a default-constructed QFont until SetComponentsFont is called.
    const QFont &ComponentsFont() const { return m_componentsFont; }
    // Keeps its own copy of `font`.
    void SetComponentsFont(const QFont &font) { m_componentsFont = font; }

    // Each pair below fixes one TButton index and is what the matching Q_PROPERTY reads and
    // writes.
    const QPixmap &BtnYesGlyph() const { return Glyph(bYes); }
    void SetBtnYesGlyph(const QPixmap &glyph) { SetGlyph(bYes, glyph); }
    const QPixmap &BtnNoGlyph() const { return Glyph(bNo); }
    void SetBtnNoGlyph(const QPixmap &glyph) { SetGlyph(bNo, glyph); }
    const QPixmap &BtnOKGlyph() const { return Glyph(bOK); }
    void SetBtnOKGlyph(const QPixmap &glyph) { SetGlyph(bOK, glyph); }
    const QPixmap &BtnCancelGlyph() const { return Glyph(bCancel); }
    void SetBtnCancelGlyph(const QPixmap &glyph) { SetGlyph(bCancel, glyph); }
    const QPixmap &BtnAbortGlyph() const { return Glyph(bAbort); }
    void SetBtnAbortGlyph(const QPixmap &glyph) { SetGlyph(bAbort, glyph); }
    const QPixmap &BtnRetryGlyph() const { return Glyph(bRetry); }
    void SetBtnRetryGlyph(const QPixmap &glyph) { SetGlyph(bRetry, glyph); }
    const QPixmap &BtnIgnoreGlyph() const { return Glyph(bIgnore); }
    void SetBtnIgnoreGlyph(const QPixmap &glyph) { SetGlyph(bIgnore, glyph); }
    const QPixmap &BtnAllGlyph() const { return Glyph(bAll); }
    void SetBtnAllGlyph(const QPixmap &glyph) { SetGlyph(bAll, glyph); }
    const QPixmap &BtnNoToAllGlyph() const { return Glyph(bNoToAll); }
    void SetBtnNoToAllGlyph(const QPixmap &glyph) { SetGlyph(bNoToAll, glyph); }
    const QPixmap &BtnYesToAllGlyph() const { return Glyph(bYesToAll); }
    void SetBtnYesToAllGlyph(const QPixmap &glyph) { SetGlyph(bYesToAll, glyph); }
    const QPixmap &BtnHelpGlyph() const { return Glyph(bHelp); }
    void SetBtnHelpGlyph(const QPixmap &glyph) { SetGlyph(bHelp, glyph); }

    // Each pair below fixes one TText index. Like SetText, these setters leave BGCaptions
    // unchanged, so a later change of BGCaptions overwrites them.
    const QString &BtnYesCaption() const { return Text(tBtnYes); }
    void SetBtnYesCaption(const QString &value) { SetText(tBtnYes, value); }
    const QString &BtnNoCaption() const { return Text(tBtnNo); }
    void SetBtnNoCaption(const QString &value) { SetText(tBtnNo, value); }
    const QString &BtnOKCaption() const { return Text(tBtnOK); }
    void SetBtnOKCaption(const QString &value) { SetText(tBtnOK, value); }
    const QString &BtnCancelCaption() const { return Text(tBtnCancel); }
    void SetBtnCancelCaption(const QString &value) { SetText(tBtnCancel, value); }
    const QString &BtnAbortCaption() const { return Text(tBtnAbort); }
    void SetBtnAbortCaption(const QString &value) { SetText(tBtnAbort, value); }
    const QString &BtnRetryCaption() const { return Text(tBtnRetry); }
    void SetBtnRetryCaption(const QString &value) { SetText(tBtnRetry, value); }
    const QString &BtnIgnoreCaption() const { return Text(tBtnIgnore); }
    void SetBtnIgnoreCaption(const QString &value) { SetText(tBtnIgnore, value); }
    const QString &BtnAllCaption() const { return Text(tBtnAll); }
    void SetBtnAllCaption(const QString &value) { SetText(tBtnAll, value); }
    const QString &BtnNoToAllCaption() const { return Text(tBtnNoToAll); }
    void SetBtnNoToAllCaption(const QString &value) { SetText(tBtnNoToAll, value); }
    const QString &BtnYesToAllCaption() const { return Text(tBtnYesToAll); }
    void SetBtnYesToAllCaption(const QString &value) { SetText(tBtnYesToAll, value); }
    const QString &BtnHelpCaption() const { return Text(tBtnHelp); }
    void SetBtnHelpCaption(const QString &value) { SetText(tBtnHelp, value); }
    const QString &InputQueryConfirmBtnCaption() const { return Text(tInputQueryConfirmBtn); }
    void SetInputQueryConfirmBtnCaption(const QString &value) { SetText(tInputQueryConfirmBtn, value); }
    const QString &InputQueryCancelBtnCaption() const { return Text(tInputQueryCancelBtn); }
    void SetInputQueryCancelBtnCaption(const QString &value) { SetText(tInputQueryCancelBtn, value); }
    // The last four pairs hold the titles of the four kinds of box rather than button texts.
    const QString &WarningMsgCaption() const { return Text(tWarningMsg); }
    void SetWarningMsgCaption(const QString &value) { SetText(tWarningMsg, value); }
    const QString &ErrorMsgCaption() const { return Text(tErrorMsg); }
    void SetErrorMsgCaption(const QString &value) { SetText(tErrorMsg, value); }
    const QString &InformationMsgCaption() const { return Text(tInformationMsg); }
    void SetInformationMsgCaption(const QString &value) { SetText(tInformationMsg, value); }
    // The property name as spelled here is the name Qt's property system exposes, so renaming it
    // changes the name callers must use.
    const QString &ConfirmationMSgCaption() const { return Text(tConfirmationMsg); }
    void SetConfirmationMSgCaption(const QString &value) { SetText(tConfirmationMsg, value); }

private:
    // Default-constructed, so every picture is a null pixmap until it is set.
    std::array<QPixmap, ButtonCount> m_glyphs;
    // Filled with the Bulgarian set by the constructor's SetBGCaptions(true) call.
    std::array<QString, TextCount> m_texts;
    // Written only through SetNumGlyphs, so it stays within 1..4.
    int m_numGlyphs = 1;
    // Starts false so that construction's write of true fills the Bulgarian set.
    bool m_bgCaptions = false;
    // Copied in and out by value through SetComponentsFont and ComponentsFont.
    QFont m_componentsFont;
};
