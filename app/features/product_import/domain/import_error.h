#pragma once

#include "porlu/api/log_text.h"

#include <QString>

#include <exception>
#include <stdexcept>

namespace porlu::features::product_import {

// A failure of the import, of one of the kinds whose text form the logs, failure lists and the pages
// carry: the kind's fixed prefix followed by the message. A type error carries its own wording alone.
class ImportError : public std::runtime_error
{
public:
    enum class Kind {
        plain,       // "Exception: "
        format,      // "FormatException: "
        argument,    // "Invalid argument(s): "
        unsupported, // "Unsupported operation: "
        type         // no prefix
    };

    ImportError(Kind kind, const QString &message);

    static QString prefixOf(Kind kind);

    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    // The prefix and the message, as what() gives it: for the log.
    LogText textForm() const { return LogText(QString::fromUtf8(what())); }

private:
    Kind m_kind;
    QString m_message;
};

ImportError plainError(const QString &message);
ImportError formatError(const QString &message);
ImportError typeError(const QString &message);

// What a user reads of an import failure: an ImportError's message without its kind's prefix, else the
// user's words of core::describeFailure with `fallback`.
QString importFailureWords(const std::exception_ptr &failure, const QString &fallback);

} // namespace porlu::features::product_import
