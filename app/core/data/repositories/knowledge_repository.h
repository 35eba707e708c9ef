/*
 * Declares the interface through which callers read and edit knowledge entries and work through
 * pending questions, plus the implementation that sits on one endpoint class. Callers get the
 * implementation from `create` as a pointer to the interface, so they depend on neither the
 * concrete class nor the endpoint header. Every operation is a QCoro task whose result is read
 * with co_await. Lists and counts come back as bare values, while changes hand back the endpoint's
 * envelope.
 */
#pragma once

#include "porlu/api/model/api_response_pending_question_response.h"
#include "porlu/api/model/api_response_string.h"
#include "porlu/api/model/api_response_void.h"
#include "porlu/api/model/knowledge_entry.h"
#include "porlu/api/model/knowledge_response.h"
#include "porlu/api/model/pending_question_response.h"
#include "porlu/api/model/resolve_request.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace porlu::api {
// A forward declaration is enough because this header only holds and passes references; code that
// calls the endpoint needs its full header.
class KnowledgeApi;
}

namespace porlu::core {

// The assistant's knowledge base and its pending questions. Envelopes are unwrapped without reading their
// `success`; failures of the endpoint pass through unchanged.
class KnowledgeRepository
{
public:
    virtual ~KnowledgeRepository() = default;
    // The default implementation over the given KnowledgeApi; it outlives the repository.
    static std::unique_ptr<KnowledgeRepository> create(api::KnowledgeApi &api);

    // Searches with a non-empty keyword, else lists everything.
    virtual QCoro::Task<QList<api::KnowledgeResponse>> listKnowledge(std::optional<QString> keyword) = 0;
    // The plain number leaves no room for "no answer": a failure can reach the caller only as an
    // exception.
    virtual QCoro::Task<qint64> countKnowledge() = 0;
    // The envelope is handed over with its `success` unread, so a caller that must know the
    // outcome has to check both that a value came and what it says.
    virtual QCoro::Task<std::optional<api::ApiResponseString>> addKnowledge(api::KnowledgeEntry entry) = 0;
    // Entries are named by a text id, pending questions by a 64-bit number; the two are not
    // interchangeable.
    virtual QCoro::Task<std::optional<api::ApiResponseVoid>> deleteKnowledge(QString id) = 0;
    virtual QCoro::Task<QList<api::PendingQuestionResponse>> listPending(std::optional<QString> status) = 0;
    virtual QCoro::Task<qint64> countPending() = 0;
    virtual QCoro::Task<std::optional<api::ApiResponseVoid>> ignoreQuestion(qint64 id) = 0;
    virtual QCoro::Task<std::optional<api::ApiResponsePendingQuestionResponse>> resolveQuestion(
        qint64 id, api::ResolveRequest request) = 0;
};

class DefaultKnowledgeRepository final : public KnowledgeRepository
{
public:
    explicit DefaultKnowledgeRepository(api::KnowledgeApi &api)
        : m_api(api)
    {}

    QCoro::Task<QList<api::KnowledgeResponse>> listKnowledge(std::optional<QString> keyword) override;
    QCoro::Task<qint64> countKnowledge() override;
    QCoro::Task<std::optional<api::ApiResponseString>> addKnowledge(api::KnowledgeEntry entry) override;
    QCoro::Task<std::optional<api::ApiResponseVoid>> deleteKnowledge(QString id) override;
    QCoro::Task<QList<api::PendingQuestionResponse>> listPending(std::optional<QString> status) override;
    QCoro::Task<qint64> countPending() override;
    QCoro::Task<std::optional<api::ApiResponseVoid>> ignoreQuestion(qint64 id) override;
    QCoro::Task<std::optional<api::ApiResponsePendingQuestionResponse>> resolveQuestion(
        qint64 id, api::ResolveRequest request) override;

private:
    api::KnowledgeApi &m_api;
};

} // namespace porlu::core
