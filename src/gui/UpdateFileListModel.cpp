#include "UpdateFileListModel.h"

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

TUpdateFileListModel::TUpdateFileListModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_icons.insert(QStringLiteral("O"), MakeLetterIcon(QStringLiteral("O"), QColor(128, 128, 128)));
    m_icons.insert(QStringLiteral("N"), MakeLetterIcon(QStringLiteral("N"), QColor(0, 140, 60)));
    m_icons.insert(QStringLiteral("Z"), MakeLetterIcon(QStringLiteral("Z"), QColor(0, 100, 180)));
    m_icons.insert(QStringLiteral("D"), MakeLetterIcon(QStringLiteral("D"), QColor(150, 110, 60)));
}

void TUpdateFileListModel::Refresh()
{
    beginResetModel();
    endResetModel();
}

int TUpdateFileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_list.Count();
}

int TUpdateFileListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QIcon TUpdateFileListModel::LetterIcon(const QString &letter) const
{
    // Any other value shows the icon of "N".
    return m_icons.value(letter, m_icons.value(QStringLiteral("N")));
}

QVariant TUpdateFileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_list.Count())
        return {};
    const TUpdateFileRow &row = m_list.Rows()[index.row()];
    if (role == MustApplyRole)
        return row.MustApply;
    switch (index.column()) {
    case colMustApply:
        if (role == Qt::DecorationRole)
            return LetterIcon(row.MustApply);
        if (role == Qt::ToolTipRole)
            return row.MustApply;
        return {};
    case colFileName:
        return role == Qt::DisplayRole ? QVariant(row.FileName) : QVariant();
    case colUpdateType:
        return role == Qt::DisplayRole ? QVariant(row.UpdateType) : QVariant();
    case colUpdateDate:
        if (role != Qt::DisplayRole || row.UpdateDate.isNull())
            return {};
        return row.UpdateDate.toString(QStringLiteral("dd.MM.yyyy"));
    default:
        return {};
    }
}

QVariant TUpdateFileListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case colMustApply:
        return QStringLiteral("Прилагане");
    case colFileName:
        return QStringLiteral("Име на файл");
    case colUpdateType:
        return QStringLiteral("Тип");
    case colUpdateDate:
        return QStringLiteral("Дата");
    default:
        return {};
    }
}
