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

// Whether the file can be written, tried by starting to write it and taking that back, so that
// a long run is not computed for a file it cannot leave. Raises ResultWriteError as above.
void CheckResultFile(const QString& path);

}  // namespace teplo
