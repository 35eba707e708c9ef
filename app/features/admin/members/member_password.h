#pragma once

#include <QString>
#include <QStringView>

namespace porlu::features::admin {

// The characters generated passwords are drawn from: lower case, upper case, digits, then "!@#$%^&*".
QStringView memberPasswordAlphabet();

// Twelve characters drawn uniformly from the alphabet by the system's secure generator; the whole draw is
// repeated until it holds a character of each of the four classes, so every class stays uniformly drawn.
QString generateMemberPassword();

// The message a new password fails with, or empty when it is accepted.
QString memberPasswordProblem(const QString &password);

} // namespace porlu::features::admin
