/*
 * Keeps each item's integer key as its Qt item data in a non-editable combo box, so KeyAt,
 * SelectedKey and SelectByKeyText all read keys back from that data.
 */
#include "ObjectComboBox.h"

TObjectComboBox::TObjectComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
}

void TObjectComboBox::AddObject(const QString &text, int key)
{
    addItem(text, key);
}

void TObjectComboBox::InsertObject(int index, const QString &text, int key)
{
    insertItem(index, text, key);
}

int TObjectComboBox::KeyAt(int index) const
{
    return itemData(index).toInt();
}

std::optional<int> TObjectComboBox::SelectedKey() const
{
    if (currentIndex() < 0)
        return std::nullopt;
    return KeyAt(currentIndex());
}

void TObjectComboBox::SelectByKeyText(const QString &keyText)
{
    for (int i = 0; i < count(); ++i) {
        // Compares decimal text, so "07" or " 7" never matches the key 7.
        if (QString::number(KeyAt(i)) == keyText) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(-1);
}
