#pragma once

#include "test_patience.h"
#include <QAbstractAnimation>
#include <QObject>
#include <QTest>

#include <algorithm>

namespace porlu::test {

// True once no animation owned under root runs. A render waits for its fades this way rather than for
// their length, so a slow machine still grabs the settled picture and a fast one does not wait out a margin.
inline bool animationsSettled(const QObject *root)
{
    const QList<QAbstractAnimation *> animations = root->findChildren<QAbstractAnimation *>();
    return std::none_of(animations.begin(), animations.end(),
                        [](const QAbstractAnimation *a) { return a->state() == QAbstractAnimation::Running; });
}

[[nodiscard]] inline bool waitForAnimations(const QObject *root, int timeoutMs = 5000)
{
    return porlu::test::waitFor([root] { return animationsSettled(root); }, timeoutMs);
}

} // namespace porlu::test
