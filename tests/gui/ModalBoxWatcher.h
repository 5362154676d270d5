#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Answers the modal message boxes that appear while it lives: records each
// box's caption, text and button texts, then clicks the button whose text is
// `answer` (the default button when empty).
class ModalBoxWatcher
{
public:
    struct Seen
    {
        QString caption;
        QString text;
        QStringList buttons;
    };

    explicit ModalBoxWatcher(QString answer = {}) : m_answer(std::move(answer))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
    }

    QList<Seen> seen;

private:
    void Poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        Seen s{box->windowTitle(), box->text(), {}};
        QAbstractButton *chosen = box->defaultButton();
        for (QAbstractButton *button : box->buttons()) {
            s.buttons << button->text();
            if (!m_answer.isEmpty() && button->text() == m_answer)
                chosen = button;
        }
        seen.append(s);
        if (chosen)
            chosen->click();
        else
            box->reject();
    }

    QString m_answer;
    QTimer m_timer;
};
