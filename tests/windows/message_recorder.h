#pragma once

#include "windows/message_box.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Records every message box as (caption, text) and answers it with a chosen button.
class MessageRecorder {
public:
    struct Message {
        QString caption;
        QString text;
        QMessageBox::StandardButtons buttons;
    };

    explicit MessageRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        previous_ = teplo::SetMessageHandler(
            [this, answer](QWidget*, const QString& caption, const QString& text, QMessageBox::Icon,
                           QMessageBox::StandardButtons buttons) {
                messages.push_back({caption, text, buttons});
                return answer;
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

private:
    teplo::MessageHandler previous_;
};
