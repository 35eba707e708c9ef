/*
 * Gives import failures a kind and turns any caught exception into words for the user. The full
 * text with the kind's prefix goes into what(), while the bare message is kept separately for
 * importFailureWords().
 */
#include "features/product_import/domain/import_error.h"

#include "core/async/failure_words.h"

#include "app_localizations.h"
#include "localizations_scope.h"

namespace porlu::features::product_import {

// The text is stored as UTF-8, which textForm() relies on when it reads what() back.
ImportError::ImportError(Kind kind, const QString &message)
    : std::runtime_error((prefixOf(kind) + message).toStdString())
    , m_kind(kind)
    , m_message(message)
{}

QString ImportError::prefixOf(Kind kind)
{
    switch (kind) {
    case Kind::plain: return QStringLiteral("Exception: ");
    case Kind::format: return QStringLiteral("FormatException: ");
    case Kind::argument: return QStringLiteral("Invalid argument(s): ");
    case Kind::unsupported: return QStringLiteral("Unsupported operation: ");
    case Kind::type: break;
    }
    return QString();
}

ImportError plainError(const QString &message)
{
    return ImportError(ImportError::Kind::plain, message);
}

ImportError formatError(const QString &message)
{
    return ImportError(ImportError::Kind::format, message);
}

ImportError typeError(const QString &message)
{
    return ImportError(ImportError::Kind::type, message);
}

QString importFailureWords(const std::exception_ptr &failure, const QString &fallback)
{
    // Rethrowing a null exception_ptr is undefined, so this test must come first.
    if (!failure)
        return fallback;
    try {
        std::rethrow_exception(failure);
    } catch (const ImportError &error) {
        // A type error's wording is the program's own ("type 'int' is not a subtype of ..."): the log keeps it,
        // the user reads what to check.
        if (error.kind() == ImportError::Kind::type)
            return l10n::catalogue().productImportWrongValueType();
        const QString message = error.message().trimmed();
        return message.isEmpty() ? fallback : message;
    } catch (...) {
    }
    // Reached for exceptions other than ImportError: the empty handler only ends the rethrow, and
    // `failure` still holds the exception to describe.
    return core::describeFailure(failure, fallback);
}

} // namespace porlu::features::product_import
