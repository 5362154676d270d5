#pragma once

#include <QComboBox>

#include <optional>

// A drop-down list whose items carry a text and an integer key; the box
// exposes the key of its selected item. No item may be selected.
class TObjectComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TObjectComboBox(QWidget *parent = nullptr);

    void AddObject(const QString &text, int key);
    void InsertObject(int index, const QString &text, int key);
    int KeyAt(int index) const;

    // The key of the selected item; none when no item is selected.
    std::optional<int> SelectedKey() const;
    // Selects the first item whose key, written in decimal, is `keyText`;
    // no item stays selected when none is.
    void SelectByKeyText(const QString &keyText);
};
