/*
 * Paints a horizontal header of double height: the group's sections draw their own titles in the
 * lower half, and paintEvent then draws one shared group title across the upper half of all of
 * them. Sections outside the group are painted by the base class over the full rect.
 */
#include "GroupedHeaderView.h"

#include <QPainter>
#include <QStyleOptionHeader>

TGroupedHeaderView::TGroupedHeaderView(int first, int last, QString groupTitle, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_first(first), m_last(last), m_groupTitle(std::move(groupTitle))
{
    setSectionsClickable(true);
    setSortIndicatorShown(true);
}

QSize TGroupedHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // Doubling the style's height makes room for the two title rows; for example, a 24-pixel
    // header becomes 48, split 24 over 24.
    size.setHeight(size.height() * 2);
    return size;
}

void TGroupedHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!InGroup(logicalIndex)) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The own title in the lower half; the group title is painted over the upper half.
    const QRect lower(rect.left(), rect.top() + rect.height() / 2, rect.width(), rect.height() - rect.height() / 2);
    QHeaderView::paintSection(painter, lower, logicalIndex);
}

void TGroupedHeaderView::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    // With no model, or with a group that ends past the last section, there is nothing to span, so
    // only the plain sections show.
    if (!model() || m_last >= count())
        return;
    const int left = sectionViewportPosition(m_first);
    const int right = sectionViewportPosition(m_last) + sectionSize(m_last);
    QPainter painter(viewport());
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = QRect(left, 0, right - left, height() / 2);
    option.text = m_groupTitle;
    option.textAlignment = Qt::AlignCenter;
    option.section = m_first;
    style()->drawControl(QStyle::CE_Header, &option, &painter, this);
}
