#pragma once

#include "windows/message_box.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// Records every message box as (caption, text) and answers it: with the next of `answers` while
// there are any, then with `answer`.
class MessageRecorder {
public:
    struct Message {
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
        QWidget* owner;
    };

    explicit MessageRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok) : answer(answer)
    {
        previous_ = teplo::SetMessageHandler([this](QWidget* owner, const QString& caption, const QString& text,
                                                    QMessageBox::Icon, QMessageBox::StandardButtons buttons) {
            messages.push_back({caption, text, buttons, owner});
            return answers.isEmpty() ? this->answer : answers.takeFirst();
        });
    }
    ~MessageRecorder() { teplo::SetMessageHandler(std::move(previous_)); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList Texts() const
    {
        QStringList texts;
        for (const Message& m : messages)
            texts << m.text;
        return texts;
    }
    void Clear() { messages.clear(); }

    QVector<Message> messages;
    QMessageBox::StandardButton answer;
    QList<QMessageBox::StandardButton> answers;

private:
    teplo::MessageHandler previous_;
};
