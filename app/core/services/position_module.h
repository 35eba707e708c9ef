#pragma once

#include "core/services/position_source.h"

#include <QtPlugin>

#include <memory>

namespace porlu::core {

// Qt Positioning as a module of its own, loaded on the first ask for a position: Qt Positioning and its
// libraries stay out of the program's start. Called on the event loop's thread only.
class IPositionModule
{
public:
    virtual ~IPositionModule() = default;
    // The platform's default source; null when the platform has none.
    virtual std::unique_ptr<IPositionSource> createDefaultSource() = 0;
};

} // namespace porlu::core

// The module's file and interface id: a module that does not name the id is not loaded.
#define PORLU_POSITION_MODULE_FILE "porlu-position.so"
#define PORLU_POSITION_MODULE_IID "com.porlumarket.client.PositionModule/1"
Q_DECLARE_INTERFACE(porlu::core::IPositionModule, PORLU_POSITION_MODULE_IID)
