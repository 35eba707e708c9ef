#include "message_format.h"

namespace porlu::l10n {

QString formatMessage(QStringView text, std::initializer_list<QStringView> arguments)
{
    QString out;
    out.reserve(text.size() + 16 * qsizetype(arguments.size()));
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == QLatin1Char('{')) {
            qsizetype j = i + 1;
            int index = 0;
            while (j < text.size() && text[j].isDigit() && j - i <= 3) {
                index = index * 10 + text[j].digitValue();
                ++j;
            }
            if (j > i + 1 && j < text.size() && text[j] == QLatin1Char('}') && index >= 1
                && size_t(index) <= arguments.size()) {
                out += *(arguments.begin() + (index - 1));
                i = j + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace porlu::l10n
