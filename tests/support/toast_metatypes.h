// The toast kinds that several tests' data tables carry, declared to Qt's meta-type system once: tests compiled
// together in one batch may not declare one twice.
#pragma once

#include "core/ui_kit/app_toast.h"

#include <QMetaType>

Q_DECLARE_METATYPE(porlu::core::ToastKind)
