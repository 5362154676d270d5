#pragma once

#include <QHeaderView>

// A horizontal grid header with a two-level title: the sections from
// `first` to `last` share a common upper title over their own titles; the
// other sections take the full height.
class TGroupedHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    TGroupedHeaderView(int first, int last, QString groupTitle, QWidget *parent = nullptr);

    QString GroupTitle() const { return m_groupTitle; }

protected:
    QSize sizeHint() const override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool InGroup(int logicalIndex) const { return logicalIndex >= m_first && logicalIndex <= m_last; }

    int m_first;
    int m_last;
    QString m_groupTitle;
};
