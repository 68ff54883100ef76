#pragma once
// Writing what a run leaves into a file in one piece: the file appears whole or not at all,
// and an old file of that name stays as it was when writing fails.

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace teplo {

// The text (UTF-8) is for the user: "Не удалось записать файл …".
class ResultWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises ResultWriteError.
void SaveResultFile(const QString& path, const QByteArray& bytes);

// "Не удалось записать файл «path»: reason."
[[noreturn]] void RaiseWriteError(const QString& path, const QString& reason);

}  // namespace teplo
