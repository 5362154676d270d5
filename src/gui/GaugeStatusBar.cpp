#include "GaugeStatusBar.h"

#include "foundation/Errors.h"
#include "foundation/OperatorInterface.h"

#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStackedWidget>

TGaugeStatusBar::TGaugeStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(true);
}

int TGaugeStatusBar::AddPanel(PanelType type, int width, const QString &text, bool enabled)
{
    auto *stack = new QStackedWidget(this);
    auto *label = new QLabel(stack);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    auto *gauge = new QProgressBar(stack);
    gauge->setRange(0, 100);
    gauge->setTextVisible(false);
    stack->addWidget(label);
    stack->addWidget(gauge);
    stack->setFixedWidth(width);
    stack->setEnabled(enabled);
    switch (type) {
    case PanelType::CapsLock:
        label->setText(QStringLiteral(" CAPS "));
        label->setAlignment(Qt::AlignCenter);
        break;
    case PanelType::Date:
        label->setText(QLocale::c().toString(QDate::currentDate(), QStringLiteral("dd.MM.yyyy")));
        label->setAlignment(Qt::AlignCenter);
        break;
    default:
        label->setText(text);
        break;
    }
    addPermanentWidget(stack, type == PanelType::Text ? 1 : 0);
    stack->setObjectName(QStringLiteral("panel%1").arg(m_panels.size()));
    m_panels.append({type, stack, label, gauge});
    return int(m_panels.size() - 1);
}

const TGaugeStatusBar::Panel &TGaugeStatusBar::PanelAt(int index) const
{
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
    return PanelAt(index).stack->width();
}

void TGaugeStatusBar::SetGaugeVisible(int index, bool on)
{
    const Panel &panel = PanelAt(index);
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
