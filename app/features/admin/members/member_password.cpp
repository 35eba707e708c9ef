#include "features/admin/members/member_password.h"

#include <QRandomGenerator>

namespace porlu::features::admin {

namespace {

constexpr int kGeneratedPasswordLength = 12;

bool hasMemberPasswordClasses(const QString &password, bool withSpecials)
{
    bool lower = false;
    bool upper = false;
    bool digit = false;
    bool special = false;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        lower = lower || (u >= u'a' && u <= u'z');
        upper = upper || (u >= u'A' && u <= u'Z');
        digit = digit || (u >= u'0' && u <= u'9');
        special = special || QStringView(u"!@#$%^&*").contains(c);
    }
    return lower && upper && digit && (special || !withSpecials);
}

} // namespace

QStringView memberPasswordAlphabet()
{
    return u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*";
}

QString generateMemberPassword()
{
    const QStringView alphabet = memberPasswordAlphabet();
    QRandomGenerator *random = QRandomGenerator::system();
    QString password;
    do {
        password.clear();
        for (int i = 0; i < kGeneratedPasswordLength; ++i)
            password.append(alphabet.at(random->bounded(int(alphabet.size()))));
    } while (!hasMemberPasswordClasses(password, true));
    return password;
}

QString memberPasswordProblem(const QString &password)
{
    if (password.isEmpty())
        return u"請輸入密碼"_qs;
    if (password.size() < 8)
        return u"密碼長度至少8位"_qs;
    if (!hasMemberPasswordClasses(password, false))
        return u"密碼必須包含大小寫字母和數字"_qs;
    return {};
}

} // namespace porlu::features::admin
