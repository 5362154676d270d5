#pragma once

#include <QStatusBar>

class QLabel;
class QProgressBar;
class QStackedWidget;

// A status bar of typed panels addressed by position: text, caps-lock, date,
// icon panels, and one panel that turns into a gauge (0..100) while a long
// step runs.
class TGaugeStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    enum class PanelType { Text, Gauge, CapsLock, Date, Icon };

    explicit TGaugeStatusBar(QWidget *parent = nullptr);

    // Adds a panel of `width` pixels; answers its position.
    int AddPanel(PanelType type, int width, const QString &text = {}, bool enabled = true);
    int PanelCount() const { return int(m_panels.size()); }
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString &text);
    bool PanelEnabled(int index) const;
    int PanelWidth(int index) const;

    // The gauge panel shows a progress bar while `on`, a plain panel otherwise.
    void SetGaugeVisible(int index, bool on);
    bool GaugeVisible(int index) const;
    void SetGaugePosition(int index, int position);
    int GaugePosition(int index) const;

private:
    struct Panel
    {
        PanelType type;
        int width;
        QStackedWidget *stack;
        QLabel *label;
        QProgressBar *gauge;
    };
    const Panel &PanelAt(int index) const;

    QWidget *m_strip;
    QList<Panel> m_panels;
};
