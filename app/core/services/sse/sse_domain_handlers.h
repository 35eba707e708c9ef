/*
 * Declares the per-domain handler classes, which turn a shared context into tables of event
 * functions. The macro gives them all the same shape, and buildAllSseHandlers creates each one
 * briefly, takes its table and merges it with the others.
 */
#pragma once

#include "core/services/sse/sse_handler_context.h"

namespace porlu::core {

// One class per domain; each holds only its context and hands out a fresh table.
#define PORLU_SSE_HANDLER_CLASS(Name)                                                                                  \
    class Name                                                                                                         \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Name(SseHandlerContext &context)                                                                      \
            : m_context(context)                                                                                       \
        {}                                                                                                             \
        SseHandlerTable handlers();                                                                                    \
                                                                                                                       \
    private:                                                                                                           \
        SseHandlerContext &m_context;                                                                                  \
    };

// The order of these lines has no effect on which entry wins; that is decided by the merge order
// in buildAllSseHandlers. A new domain needs a line here, a definition of its handlers() and an
// add call there. The context is kept by reference and must outlive the returned functions as
// well.
PORLU_SSE_HANDLER_CLASS(StoreSseHandler)
PORLU_SSE_HANDLER_CLASS(SystemSseHandler)
PORLU_SSE_HANDLER_CLASS(UserProfileSseHandler)
PORLU_SSE_HANDLER_CLASS(AuthSseHandler)
PORLU_SSE_HANDLER_CLASS(CartSseHandler)
PORLU_SSE_HANDLER_CLASS(OrderSseHandler)
PORLU_SSE_HANDLER_CLASS(ChatSseHandler)
PORLU_SSE_HANDLER_CLASS(WalletSseHandler)

#undef PORLU_SSE_HANDLER_CLASS

} // namespace porlu::core
