/*
 * The apply-state badges are drawn once, on first use, into a static map keyed by letter. Each
 * badge is a 16x16 pixmap holding an antialiased coloured circle with the letter in white, bold
 * 10-pixel type.
 */
#include "ApplyStateIcon.h"

#include <QColor>
#include <QMap>
#include <QPainter>
#include <QPixmap>

namespace {

// A round badge with the letter: green for files to apply, grey for applied ones.
QIcon MakeLetterIcon(const QString &letter, const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The 14-pixel circle, offset by 1, leaves a one-pixel transparent ring inside the 16-pixel
    // square.
    painter.drawEllipse(1, 1, 14, 14);
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

} // namespace

QIcon ApplyStateIcon(const QString &letter)
{
    // The function-local static is built once, on the first call; painting pixmaps needs a running
    // GUI application by then.
    static const QMap<QString, QIcon> icons{
        {QStringLiteral("O"), MakeLetterIcon(QStringLiteral("O"), QColor(128, 128, 128))},
        {QStringLiteral("N"), MakeLetterIcon(QStringLiteral("N"), QColor(0, 140, 60))},
        {QStringLiteral("Z"), MakeLetterIcon(QStringLiteral("Z"), QColor(0, 100, 180))},
        {QStringLiteral("D"), MakeLetterIcon(QStringLiteral("D"), QColor(150, 110, 60))},
    };
    // An unknown or empty letter, e.g. "X", returns the green "N" badge.
    return icons.value(letter, icons.value(QStringLiteral("N")));
}
