/*
 * Panels sit on a private strip widget that places them at fixed pixel widths and ignores their
 * width hints, so the bar never widens the window. Each panel is a two-page stack: a sunken label
 * on page 0 and a 0..100 progress bar on page 1. Any panel, whatever its type, can switch to its
 * gauge. Panels are kept in insertion order and addressed by the index AddPanel returns. Every
 * accessor goes through PanelAt, which throws on an index outside the list.
 */
#include "GaugeStatusBar.h"

#include "foundation/Errors.h"
#include "foundation/OperatorInterface.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStackedWidget>

namespace {

// Lays the panels out left to right, each at its own width; panels beyond the
// right edge are cut off instead of widening the window.
class PanelStrip : public QWidget
{
public:
    using QWidget::QWidget;

    void AddPanel(QWidget *panel, int width)
    {
        m_panels.append({panel, width});
        panel->setParent(this);
        Arrange();
    }
    int Height() const
    {
        int h = 0;
        // The tallest panel's size hint sets the strip's height.
        for (const auto &[panel, width] : m_panels)
            h = std::max(h, panel->sizeHint().height());
        return h;
    }
    QSize sizeHint() const override
    {
        int w = 0;
        for (const auto &[panel, width] : m_panels)
            w += width + kGap;
        return {w, Height()};
    }
    // A zero minimum width lets the bar shrink below the panels' total; panels past the right edge
    // are then clipped.
    QSize minimumSizeHint() const override { return {0, Height()}; }

protected:
    void resizeEvent(QResizeEvent *) override { Arrange(); }

private:
    static constexpr int kGap = 2;
    void Arrange()
    {
        int x = 0;
        for (const auto &[panel, width] : m_panels) {
            // Each panel gets exactly its stored width at the strip's full height, e.g. the second
            // of the panels above starts at x = 102.
            panel->setGeometry(x, 0, width, height());
            x += width + kGap;
        }
    }

    QList<QPair<QWidget *, int>> m_panels;
};

} // namespace

TGaugeStatusBar::TGaugeStatusBar(QWidget *parent) : QStatusBar(parent), m_strip(new PanelStrip(this))
{
    setSizeGripEnabled(true);
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);
    // Stretch 1 hands the strip the status bar's free width.
    addWidget(m_strip, 1);
}

int TGaugeStatusBar::AddPanel(PanelType type, int width, const QString &text, bool enabled)
{
    auto *stack = new QStackedWidget(this);
    auto *label = new QLabel(stack);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(0);
    // The ignored horizontal policy stops a long text from demanding width; the strip's fixed
    // geometry decides.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *gauge = new QProgressBar(stack);
    gauge->setRange(0, 100);
    gauge->setTextVisible(false);
    gauge->setMinimumWidth(0);
    gauge->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stack->addWidget(label);
    stack->addWidget(gauge);
    stack->setEnabled(enabled);
    switch (type) {
    case PanelType::CapsLock:
        label->setText(QStringLiteral(" CAPS "));
        label->setAlignment(Qt::AlignCenter);
        break;
    case PanelType::Date:
        // The date is formatted once, when the panel is added, with the C locale, so it does not
        // change at midnight.
        label->setText(QLocale::c().toString(QDate::currentDate(), QStringLiteral("dd.MM.yyyy")));
        label->setAlignment(Qt::AlignCenter);
        break;
    default:
        label->setText(text);
        break;
    }
    // m_strip is always the PanelStrip created in the constructor, which is what makes this cast
    // valid.
    static_cast<PanelStrip *>(m_strip)->AddPanel(stack, width);
    // The name uses the count before the append, so the first panel is "panel0", the same as its
    // returned index.
    stack->setObjectName(QStringLiteral("panel%1").arg(m_panels.size()));
    m_panels.append({type, width, stack, label, gauge});
    return int(m_panels.size() - 1);
}

const TGaugeStatusBar::Panel &TGaugeStatusBar::PanelAt(int index) const
{
    // Every public accessor reaches the panels through this check, so a bad index raises
    // ERangeError instead of reading out of range.
    if (index < 0 || index >= m_panels.size())
        throw ERangeError(QStringLiteral("Няма панел %1 в лентата на състоянието.").arg(index));
    return m_panels.at(index);
}

QString TGaugeStatusBar::PanelText(int index) const
{
    return PanelAt(index).label->text();
}

void TGaugeStatusBar::SetPanelText(int index, const QString &text)
{
    PanelAt(index).label->setText(text);
}

bool TGaugeStatusBar::PanelEnabled(int index) const
{
    return PanelAt(index).stack->isEnabled();
}

int TGaugeStatusBar::PanelWidth(int index) const
{
    return PanelAt(index).width;
}

void TGaugeStatusBar::SetGaugeVisible(int index, bool on)
{
    const Panel &panel = PanelAt(index);
    // Page 1 is the gauge and page 0 the label; the label keeps its text while the gauge shows.
    panel.stack->setCurrentIndex(on ? 1 : 0);
}

bool TGaugeStatusBar::GaugeVisible(int index) const
{
    return PanelAt(index).stack->currentIndex() == 1;
}

void TGaugeStatusBar::SetGaugePosition(int index, int position)
{
    CheckProgressPercent(position);
    PanelAt(index).gauge->setValue(position);
}

int TGaugeStatusBar::GaugePosition(int index) const
{
    return PanelAt(index).gauge->value();
}
