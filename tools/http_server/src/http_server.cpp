/*
 * Accepts TCP connections and answers HTTP/1.x requests with replies produced by a handler,
 * including delayed, held and abruptly cut ones as well as event streams. Socket bytes go through
 * a per-connection state machine that calls the handler once a request is complete and queues its
 * reply; the queue is then written out in request order. Parse errors and timeouts join the same
 * queue, so earlier replies go out before the error that closes the connection. The server keeps
 * the list of live connections and a map from stream id to connection, and both entries must be
 * removed before a connection is deleted. Work is driven by socket signals, timers and calls from
 * outside such as releaseHeldReplies().
 */
#include "porlu/http/http_server.h"

#include <QTcpSocket>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

#include <sys/socket.h>

namespace porlu::http {

namespace {

// Longest line takeLine() accepts, in bytes before the LF; a CR at the end counts too.
constexpr qsizetype kMaxLine = 64 * 1024;
// Bound for the request line, headers and trailers of one request together, as added up in
// m_headerBytes.
constexpr qsizetype kMaxHeaderBytes = 1024 * 1024;
// Consumed input is dropped from the front of the buffer only in large steps, so a body that
// arrives in thousands of small reads is not copied again on every read.
constexpr qsizetype kCompactAt = 64 * 1024;

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// Empty text is not a token. parseHeaderLine() relies on this to reject a line without a colon,
// for which it passes an empty name.
bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

bool sameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Compares whole comma-separated items without regard to case: "Keep-Alive, Upgrade" contains
// "keep-alive", while "close-x" does not contain "close".
bool listHasToken(QByteArrayView list, QByteArrayView token)
{
    for (const QByteArray &item : list.toByteArray().split(',')) {
        if (sameName(item.trimmed(), token))
            return true;
    }
    return false;
}

// The first match wins when a header is repeated. A missing header and one with an empty value
// both give an empty result; headerPresent() tells them apart.
QByteArray headerValue(const HeaderList &headers, QByteArrayView name)
{
    for (const auto &[key, value] : headers) {
        if (sameName(key, name))
            return value;
    }
    return {};
}

bool headerPresent(const HeaderList &headers, QByteArrayView name)
{
    for (const auto &header : headers) {
        if (sameName(header.first, name))
            return true;
    }
    return false;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 207: return "Multi-Status";
    case 208: return "Already Reported";
    case 226: return "IM Used";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 418: return "I'm a teapot";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Content";
    case 423: return "Locked";
    case 424: return "Failed Dependency";
    case 425: return "Too Early";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 451: return "Unavailable For Legal Reasons";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 506: return "Variant Also Negotiates";
    case 507: return "Insufficient Storage";
    case 508: return "Loop Detected";
    case 510: return "Not Extended";
    case 511: return "Network Authentication Required";
    default: return {}; // the reason phrase may be empty; the space before it may not
    }
}

QByteArray statusLine(int status)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
}

// The message is inserted without JSON escaping, so callers must pass text free of quotes,
// backslashes and control characters.
QByteArray jsonMessage(QByteArrayView message)
{
    return R"({"message":")" + message.toByteArray() + R"("})";
}

// Appends the canned headers that do not interfere with the framing the server chose.
void appendExtraHeaders(QByteArray &out, const HeaderList &headers, bool allowContentType)
{
    for (const auto &[name, value] : headers) {
        // These three are left out because respond() and startStream() write their own. A canned
        // "Connection: close" still takes effect, as pumpQueue() reads it before the head is
        // built.
        if (sameName(name, "Content-Length") || sameName(name, "Transfer-Encoding") || sameName(name, "Connection")
            || (!allowContentType && sameName(name, "Content-Type")))
            continue;
        out += name + ": " + value + "\r\n";
    }
}

} // namespace

QByteArray HttpRequest::header(QByteArrayView name) const
{
    return headerValue(headers, name);
}

bool HttpRequest::hasHeader(QByteArrayView name) const
{
    return headerPresent(headers, name);
}

// Splits without percent-decoding and keeps order and duplicates. "a=1&b&&c=x=y" gives (a, 1), (b,
// empty) and (c, x=y): empty items are skipped and only the first '=' separates. "b" and "b=" come
// out the same.
QList<std::pair<QByteArray, QByteArray>> HttpRequest::rawQueryPairs() const
{
    QList<std::pair<QByteArray, QByteArray>> pairs;
    for (const QByteArray &item : query.split('&')) {
        if (item.isEmpty())
            continue;
        const qsizetype eq = item.indexOf('=');
        if (eq < 0)
            pairs.append({item, QByteArray()});
        else
            pairs.append({item.left(eq), item.mid(eq + 1)});
    }
    return pairs;
}

// One client connection: parser, reply queue and at most one open stream. It is a child of the
// server and owns the socket. Its normal end runs through closed(), which takes it off the
// server's books and schedules deletion, so the object stays valid until control returns to the
// event loop.
class HttpServer::Connection : public QObject
{
public:
    Connection(HttpServer *server, QTcpSocket *socket, int id);
    ~Connection() override;

    void start();
    void pushChunk(const QByteArray &bytes);
    void endStream(bool abrupt);
    bool isHolding() const { return m_holding; }
    void release();

private:
    // A request runs from RequestLine through Headers, then directly to its end, through Body, or
    // around ChunkSize and ChunkData until a zero size leads to Trailers. finishRequest() returns
    // to RequestLine. Broken is final: later input is read and thrown away.
    enum class State {
        RequestLine,
        Headers,
        Body,
        ChunkSize,
        ChunkData,
        Trailers,
        Broken
    };

    // A queued answer, either a handler's reply or, with errorStatus set, a parse failure. It
    // records what the request said about framing and reuse, because m_current may already hold a
    // later pipelined request when the answer is written.
    struct Pending {
        HttpReply reply;
        bool head = false;
        bool keepAlive = true;
        bool http10 = false;
        // Set once the head delay has been started, so the pass after the timer sends the reply
        // instead of delaying it again.
        bool delayed = false;
        int errorStatus = 0; // non-zero: the request could not be parsed
        QByteArray errorMessage;
        HttpRequest request; // kept only for event streams and replies made at their release
    };

    // Which limit the connection's input runs under.
    enum class Wait {
        None, // the server owes a reply, holds a stream or is closing
        Idle,
        Header,
        Body
    };

    void readIncoming();
    void armDeadline(bool bodyProgress = false);
    void deadlinePassed();
    void pumpQueue();
    bool parseStep();
    std::optional<QByteArray> takeLine();
    void parseRequestLine(const QByteArray &line);
    void parseHeaderLine(const QByteArray &line);
    void finishHeaders();
    void finishRequest();
    void fail(int status, QByteArrayView message);
    QByteArray bodyTooLarge() const;
    void pump();
    void respond(const Pending &pending, bool keepAlive);
    void startStream(const Pending &pending, bool keepAlive);
    void closeGracefully();
    void drop();
    void closed();

    HttpServer *m_server;
    QTcpSocket *m_socket;
    const int m_id;
    // A copy taken at construction, so the limits stay fixed for the connection's lifetime.
    const HttpLimits m_limits;
    QTimer m_delay;
    QTimer m_deadline;
    // The wait m_deadline is currently timing; armDeadline() compares against it to decide whether
    // the timer may run on.
    Wait m_wait = Wait::None;

    QByteArray m_buffer;
    // Offset of the first unparsed byte in m_buffer. Parsing moves it forward; readIncoming()
    // later drops the consumed front and resets it.
    qsizetype m_pos = 0;
    State m_state = State::RequestLine;
    HttpRequest m_current;
    bool m_http10 = false;
    // Closes the connection after the current request, whatever its Connection header says.
    // parseRequestLine() clears it for the next one.
    bool m_closeAfter = false;
    // Full size of the awaited body or chunk. It is not counted down as bytes arrive, since the
    // parser waits until the whole piece is in the buffer.
    qint64 m_remaining = 0;
    qsizetype m_headerBytes = 0;
    // Empty lines seen before the next request line. Eight pass, the ninth fails the connection;
    // finishRequest() resets the count.
    int m_blankLines = 0;

    std::deque<Pending> m_pending;
    bool m_busy = false;    // a head delay or a held reply is waiting, or a stream holds the connection
    bool m_holding = false; // the front reply waits for releaseHeldReplies()
    bool m_gone = false;
    // Zero means no stream is open, so the ids given out by HttpServer::openStream() must not be
    // zero.
    int m_streamId = 0;
    bool m_streamChunked = true;
    // Implies m_streamChunked: only a chunked stream has an end the client can recognise without
    // the connection closing.
    bool m_streamKeepAlive = true;
    // Ordinary replies written so far; streams and error answers are not counted.
    int m_answered = 0;
};

HttpServer::Connection::Connection(HttpServer *server, QTcpSocket *socket, int id)
    : QObject(server)
    , m_server(server)
    , m_socket(socket)
    , m_id(id)
    , m_limits(server->m_limits)
{
    // Takes the socket over from QTcpServer, so it is destroyed with this connection and not with
    // the listener.
    m_socket->setParent(this);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { deadlinePassed(); });
    // Small stream pushes must leave at once, not wait for Nagle.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_delay.setSingleShot(true);
    m_delay.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5% early
    // The front entry already has its delayed flag set, so this pump() goes on to send it.
    connect(&m_delay, &QTimer::timeout, this, [this] {
        m_busy = false;
        pump();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { readIncoming(); });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] { closed(); });
}

// Separate from the constructor so the server already tracks the connection when it may go.
void HttpServer::Connection::start()
{
    // The peer may have sent data or hung up before the signals were connected. Neither would be
    // signalled again, so both cases are picked up here.
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        closed();
    else if (m_socket->bytesAvailable() > 0)
        readIncoming();
    else
        armDeadline();
}

// Starts the limit of what the connection now waits for; a limit already running for the same wait goes on,
// except the body's, which any new byte of the body restarts.
void HttpServer::Connection::armDeadline(bool bodyProgress)
{
    if (m_gone)
        return;
    Wait wait = Wait::None;
    // An open stream turns the limits off, even if the client has started sending a further
    // request; endStream() clears the id and arms them again through pump().
    if (m_state == State::Broken || m_streamId != 0)
        wait = Wait::None;
    else if (m_state == State::Headers || (m_state == State::RequestLine && m_pos < m_buffer.size()))
        wait = Wait::Header;
    else if (m_state != State::RequestLine)
        wait = Wait::Body;
    else if (m_pending.empty() && !m_busy)
        wait = Wait::Idle;
    // Without this return each arriving byte would restart the header limit, and a client sending
    // one byte at a time could hold the connection open indefinitely.
    if (wait == m_wait && !(wait == Wait::Body && bodyProgress))
        return;
    m_wait = wait;
    switch (wait) {
    case Wait::None: m_deadline.stop(); break;
    case Wait::Idle: m_deadline.start(std::max(0, m_limits.idleTimeoutMs)); break;
    case Wait::Header: m_deadline.start(std::max(0, m_limits.headerTimeoutMs)); break;
    case Wait::Body: m_deadline.start(std::max(0, m_limits.bodyTimeoutMs)); break;
    }
}

void HttpServer::Connection::deadlinePassed()
{
    // The single-shot timer has run out, so the recorded wait must be cleared too; otherwise
    // armDeadline() would take the same wait for one still being timed.
    const Wait wait = std::exchange(m_wait, Wait::None);
    switch (wait) {
    case Wait::None: return;
    // No request has begun, so there is nothing to answer and the connection closes without a
    // status.
    case Wait::Idle: closeGracefully(); return;
    // fail() only queues the 408. The pump() below sends it, after any replies that are still
    // owed.
    case Wait::Header: fail(408, "request header not received in time"); break;
    case Wait::Body: fail(408, "request body not received in time"); break;
    }
    pump();
}

HttpServer::Connection::~Connection()
{
    // Disconnected first, because abort() can emit disconnected(), which would run closed() on an
    // object under destruction and reach back into the server.
    m_socket->disconnect(this);
    m_socket->abort();
}

void HttpServer::Connection::readIncoming()
{
    if (m_gone)
        return;
    // With this limit set, new input on a connection that has already answered, with nothing
    // queued or buffered, closes it without reading the input. The client sees its reused
    // connection go away with no reply.
    if (m_limits.closeReusedConnections && m_answered > 0 && m_pending.empty() && m_buffer.isEmpty()) {
        closeGracefully();
        return;
    }
    // Read even in the Broken state, so input arriving while the connection closes is drained and
    // discarded.
    const QByteArray data = m_socket->readAll();
    if (m_state == State::Broken)
        return;
    // Must be taken before parsing: the steps below and pump() can change the state and the wait.
    const bool inBody = m_wait == Wait::Body;
    m_buffer.append(data);
    while (m_state != State::Broken && parseStep()) {
    }
    if (m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    } else if (m_pos >= kCompactAt) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    // pump() arms the limits without body progress, which leaves a running body limit alone. The
    // second call restarts it when this read brought bytes during a body.
    pump();
    armDeadline(inBody && !data.isEmpty());
}

// One step of the request parser; false when it needs more input.
bool HttpServer::Connection::parseStep()
{
    switch (m_state) {
    case State::RequestLine: {
        const auto line = takeLine();
        if (!line)
            return false;
        if (line->isEmpty()) {
            // Stray CRLFs between requests are tolerated, a flood of them is not.
            if (++m_blankLines > 8)
                fail(400, "too many empty lines");
            return true;
        }
        parseRequestLine(*line);
        return true;
    }
    case State::Headers: {
        const auto line = takeLine();
        if (!line)
            return false;
        if (line->isEmpty())
            finishHeaders();
        else
            parseHeaderLine(*line);
        return true;
    }
    case State::Body:
        // The body is copied out only when complete. Content-Length was checked against
        // maxBodyBytes in finishHeaders(), which bounds what is buffered here.
        if (m_buffer.size() - m_pos < m_remaining)
            return false;
        m_current.body = m_buffer.mid(m_pos, m_remaining);
        m_pos += m_remaining;
        finishRequest();
        return true;
    case State::ChunkSize: {
        const auto line = takeLine();
        if (!line)
            return false;
        QByteArray size = *line;
        const qsizetype ext = size.indexOf(';');
        // Chunk extensions are ignored: "1A;name=v" becomes "1A", a chunk of 26 bytes.
        if (ext >= 0)
            size.truncate(ext);
        size = size.trimmed();
        // Fifteen hex digits are at most 60 bits, so the value fits a qint64 and adding the body
        // size below cannot overflow. The explicit digit check keeps out signs and a "0x" prefix,
        // which toLongLong() could accept.
        bool ok = !size.isEmpty() && size.size() <= 15;
        for (char c : std::as_const(size))
            ok = ok && QByteArrayView("0123456789abcdefABCDEF").contains(c);
        const qint64 value = ok ? size.toLongLong(&ok, 16) : 0;
        if (!ok) {
            fail(400, "bad chunk size");
            return false;
        }
        // Checked as soon as the size is known, before the chunk's data is awaited, so an
        // oversized chunk is never collected.
        if (m_current.body.size() + value > m_limits.maxBodyBytes) {
            fail(413, bodyTooLarge());
            return false;
        }
        m_remaining = value;
        m_state = value == 0 ? State::Trailers : State::ChunkData;
        return true;
    }
    case State::ChunkData: {
        const qsizetype available = m_buffer.size() - m_pos;
        if (available < m_remaining + 1)
            return false;
        // Strict CRLF here: leniency would hide a chunk size that is off by one.
        const bool crlf = m_buffer.at(m_pos + m_remaining) == '\r'
                          && (available == m_remaining + 1 || m_buffer.at(m_pos + m_remaining + 1) == '\n');
        if (!crlf) {
            fail(400, "chunk data not followed by CRLF");
            return false;
        }
        if (available < m_remaining + 2)
            return false;
        m_current.body.append(m_buffer.constData() + m_pos, m_remaining);
        m_pos += m_remaining + 2;
        m_state = State::ChunkSize;
        return true;
    }
    case State::Trailers: {
        const auto line = takeLine();
        if (!line)
            return false;
        // Trailers are checked for a colon and counted towards the header limit, but not added to
        // the request's headers.
        if (line->isEmpty())
            finishRequest();
        else if (line->indexOf(':') <= 0)
            fail(400, "malformed trailer");
        return true;
    }
    case State::Broken: return false;
    }
    return false;
}

// Accepts CRLF and, leniently, bare LF.
std::optional<QByteArray> HttpServer::Connection::takeLine()
{
    const qsizetype end = m_buffer.indexOf('\n', m_pos);
    if (end < 0) {
        // Also checked without a line end, or a client that never sends one could grow the buffer
        // without bound.
        if (m_buffer.size() - m_pos > kMaxLine)
            fail(431, "line too long");
        return std::nullopt;
    }
    if (end - m_pos > kMaxLine) {
        fail(431, "line too long");
        return std::nullopt;
    }
    QByteArray line = m_buffer.mid(m_pos, end - m_pos);
    m_pos = end + 1;
    if (line.endsWith('\r'))
        line.chop(1);
    if (m_state == State::Headers || m_state == State::Trailers) {
        // The 2 stands for the line end and is added for a bare LF as well. parseRequestLine()
        // starts the count, and trailers continue where the headers stopped.
        m_headerBytes += line.size() + 2;
        if (m_headerBytes > kMaxHeaderBytes) {
            fail(431, "header section too large");
            return std::nullopt;
        }
    }
    return line;
}

void HttpServer::Connection::parseRequestLine(const QByteArray &line)
{
    // Exactly one space between the parts: a doubled or trailing space yields an extra empty part
    // and fails the size test.
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3) {
        fail(400, "malformed request line");
        return;
    }
    const QByteArray &method = parts[0];
    const QByteArray &target = parts[1];
    const QByteArray &version = parts[2];
    bool targetOk = !target.isEmpty();
    // Control characters, space and DEL are refused. The unsigned cast lets bytes from 0x80 up
    // pass where char is signed.
    for (char c : target)
        targetOk = targetOk && static_cast<unsigned char>(c) > 0x20 && c != 0x7f;
    const bool versionOk = version.size() == 8 && version.startsWith("HTTP/") && version[6] == '.'
                           && QByteArrayView("0123456789").contains(version[5])
                           && QByteArrayView("0123456789").contains(version[7]);
    if (!isToken(method) || !targetOk || !versionOk) {
        fail(400, "malformed request line");
        return;
    }
    // A well-formed version with another major number gets 505 rather than 400, for example
    // HTTP/2.0. Any minor number other than 0 is treated like 1.1.
    if (version[5] != '1') {
        fail(505, "only HTTP/1.x is spoken here");
        return;
    }
    m_current = HttpRequest();
    m_current.method = method;
    m_current.target = target;
    m_http10 = version[7] == '0';
    m_closeAfter = false;
    m_headerBytes = line.size() + 2;
    m_state = State::Headers;
}

void HttpServer::Connection::parseHeaderLine(const QByteArray &line)
{
    if (line.startsWith(' ') || line.startsWith('\t')) {
        fail(400, "obsolete header line folding");
        return;
    }
    const qsizetype colon = line.indexOf(':');
    const QByteArray name = colon > 0 ? line.left(colon) : QByteArray();
    // The name is not trimmed, so "Host : x" fails on the space before the colon.
    if (!isToken(name)) {
        fail(400, "malformed header line");
        return;
    }
    m_current.headers.append({name, line.mid(colon + 1).trimmed()});
}

// Chooses how the body is delimited. Transfer-Encoding takes precedence over Content-Length; with
// neither, or with a length of 0, the request is complete at once.
void HttpServer::Connection::finishHeaders()
{
    QByteArray codings;
    bool hasCodings = false;
    std::optional<qint64> length;
    for (const auto &[name, value] : std::as_const(m_current.headers)) {
        if (sameName(name, "Transfer-Encoding")) {
            // Repeated headers are joined into one list, since the order of codings counts across
            // them: "gzip" followed by "chunked" ends in chunked and is accepted.
            codings += (hasCodings ? "," : "") + value;
            hasCodings = true;
        } else if (sameName(name, "Content-Length")) {
            // Repeated or listed values are fine as long as they agree.
            for (const QByteArray &item : value.split(',')) {
                const QByteArray digits = item.trimmed();
                // Eighteen decimal digits always fit a qint64. "5, 5" gives 5, while "5, 6" or an
                // empty item fails.
                bool ok = !digits.isEmpty() && digits.size() <= 18;
                for (char c : digits)
                    ok = ok && c >= '0' && c <= '9';
                const qint64 n = ok ? digits.toLongLong(&ok) : -1;
                if (!ok || (length && *length != n)) {
                    fail(400, "bad Content-Length");
                    return;
                }
                length = n;
            }
        }
    }

    qint64 expected = 0;
    if (hasCodings) {
        if (!sameName(codings.split(',').last().trimmed(), "chunked")) {
            fail(400, "unsupported transfer coding");
            return;
        }
        // Both framings at once is a smuggling pattern: serve it, then do not trust the connection.
        m_closeAfter = length.has_value();
        m_state = State::ChunkSize;
        expected = -1;
    } else if (length && *length > 0) {
        if (*length > m_limits.maxBodyBytes) {
            fail(413, bodyTooLarge());
            return;
        }
        m_remaining = *length;
        m_state = State::Body;
        expected = *length;
    } else {
        finishRequest();
        return;
    }

    // Sent only when no earlier reply is queued, delayed, held or streaming; otherwise the interim
    // response would land ahead of or inside an answer the client is still waiting for.
    if (expected != 0 && sameName(m_current.header("Expect"), "100-continue") && m_pending.empty() && !m_busy)
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
}

// Completes m_current, calls the handler and queues its reply. The handler runs when the request
// has been parsed, even if earlier replies are still waiting; makeOnRelease lets a held reply be
// computed later. Nothing is written here, as the caller pumps the queue afterwards.
void HttpServer::Connection::finishRequest()
{
    HttpRequest request = std::move(m_current);
    m_current = HttpRequest();
    request.connectionId = m_id;

    QByteArray target = request.target;
    if (target.startsWith("http://") || target.startsWith("https://")) {
        // Absolute form, as sent to proxies: the path starts after the authority.
        const qsizetype slash = target.indexOf('/', target.indexOf("//") + 2);
        target = slash < 0 ? QByteArray("/") : target.mid(slash);
    }
    const qsizetype question = target.indexOf('?');
    request.hasQuery = question >= 0;
    request.path = request.hasQuery ? target.left(question) : target;
    request.query = request.hasQuery ? target.mid(question + 1) : QByteArray();

    Pending pending;
    if (m_server->m_handler)
        pending.reply = m_server->m_handler(request);
    else
        pending.reply.status = 404;
    if (pending.reply.holdOpen || pending.reply.makeOnRelease)
        pending.request = request;
    pending.head = request.method == "HEAD";
    pending.http10 = m_http10;
    const QByteArray connection = request.header("Connection");
    // HTTP/1.0 closes unless the client asks for keep-alive; later minor versions stay open unless
    // it asks for close.
    pending.keepAlive =
        !m_closeAfter && (m_http10 ? listHasToken(connection, "keep-alive") : !listHasToken(connection, "close"));
    m_pending.push_back(std::move(pending));

    m_state = State::RequestLine;
    m_blankLines = 0;
    m_remaining = 0;
    Q_EMIT m_server->requestReceived(request);
}

// Stops parsing for good and drops unparsed input, since the start of a next request can no longer
// be trusted. The error waits behind earlier replies; pumpQueue() writes it and closes. Callers
// must see to it that pump() runs.
void HttpServer::Connection::fail(int status, QByteArrayView message)
{
    m_state = State::Broken;
    m_buffer.clear();
    m_pos = 0;
    Pending pending;
    pending.errorStatus = status;
    pending.errorMessage = message.toByteArray();
    m_pending.push_back(std::move(pending));
}

QByteArray HttpServer::Connection::bodyTooLarge() const
{
    return "request body over " + QByteArray::number(m_limits.maxBodyBytes) + " bytes";
}

void HttpServer::Connection::pump()
{
    pumpQueue();
    armDeadline();
}

// Answers queued requests strictly in order, so pipelined requests behind a delayed one wait.
void HttpServer::Connection::pumpQueue()
{
    // m_busy stops the loop while a delay, a hold or a stream occupies the connection. Whatever
    // clears it must call pump() again, or the queue stalls.
    while (!m_gone && !m_busy && !m_pending.empty()) {
        Pending &front = m_pending.front();
        if (front.reply.held) {
            // Both flags are set before the signal, because a slot may call releaseHeldReplies()
            // directly and re-enter this function. For the same reason nothing is touched after
            // the emit.
            m_holding = true;
            m_busy = true;
            Q_EMIT m_server->replyHeld();
            return;
        }
        if (front.reply.headDelayMs > 0 && !front.delayed) {
            front.delayed = true;
            m_busy = true;
            m_delay.start(front.reply.headDelayMs);
            return;
        }
        // Moved out and popped before anything is written, since closing the connection clears
        // m_pending.
        const Pending pending = std::move(front);
        m_pending.pop_front();

        if (pending.errorStatus != 0) {
            const QByteArray body = jsonMessage(pending.errorMessage);
            m_socket->write(statusLine(pending.errorStatus) + "Content-Type: application/json\r\nContent-Length: "
                            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            closeGracefully();
            return;
        }
        if (pending.reply.closeAbruptly) {
            drop();
            return;
        }
        const bool keepAlive =
            pending.keepAlive && !listHasToken(headerValue(pending.reply.headers, "Connection"), "close");
        if (pending.reply.holdOpen) {
            startStream(pending, keepAlive);
            return;
        }
        respond(pending, keepAlive);
        // Closing also discards replies queued behind this one, although their requests have
        // already been through the handler.
        if (!keepAlive) {
            closeGracefully();
            return;
        }
    }
}

void HttpServer::Connection::respond(const Pending &pending, bool keepAlive)
{
    const HttpReply &reply = pending.reply;
    int status = reply.status;
    QByteArray body = reply.body;
    // A 1xx would be read as interim, leaving the client waiting for the real answer, and a status
    // line needs exactly three digits.
    if (status < 200 || status > 999) {
        qWarning("HttpServer: status %d cannot be sent, answering 500", status);
        status = 500;
        body = jsonMessage("status out of range");
    }
    const bool noBody = status == 204 || status == 304;

    QByteArray out = statusLine(status);
    // A Content-Type among the canned headers wins over contentType, so the header is not sent
    // twice.
    if (!noBody && !reply.contentType.isEmpty() && !headerPresent(reply.headers, "Content-Type"))
        out += "Content-Type: " + reply.contentType + "\r\n";
    appendExtraHeaders(out, reply.headers, true);
    if (!noBody)
        out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (!keepAlive)
        out += "Connection: close\r\n";
    else if (pending.http10)
        out += "Connection: keep-alive\r\n";
    out += "\r\n";
    // A HEAD answer keeps the Content-Length of the body it leaves out.
    if (!noBody && !pending.head)
        out += body;
    m_socket->write(out);
    ++m_answered;
}

void HttpServer::Connection::startStream(const Pending &pending, bool keepAlive)
{
    // HTTP/1.0 has no chunked coding; there the end of the stream is the end of the connection.
    m_streamChunked = !pending.http10;
    m_streamKeepAlive = keepAlive && m_streamChunked;

    QByteArray out =
        statusLine(pending.reply.status >= 200 && pending.reply.status <= 999 ? pending.reply.status : 200);
    out += "Content-Type: text/event-stream\r\nCache-Control: no-cache\r\n";
    appendExtraHeaders(out, pending.reply.headers, false);
    out += m_streamChunked ? "Transfer-Encoding: chunked\r\n" : "Connection: close\r\n";
    if (m_streamChunked && !m_streamKeepAlive)
        out += "Connection: close\r\n";
    out += "\r\n";
    m_socket->write(out);
    m_socket->flush();

    m_busy = true;
    // Registered before the first bytes and the signal, so a slot on streamOpened can already push
    // to or close the stream by its id.
    m_streamId = m_server->openStream(this, pending.request);
    pushChunk(pending.reply.body);
    Q_EMIT m_server->streamOpened(m_streamId);
}

void HttpServer::Connection::pushChunk(const QByteArray &bytes)
{
    // An empty chunk would end the stream.
    if (m_gone || bytes.isEmpty())
        return;
    // The size is in hex and covers the data only: 26 bytes are sent as "1a", CRLF, the data,
    // CRLF.
    if (m_streamChunked)
        m_socket->write(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
    else
        m_socket->write(bytes);
    m_socket->flush();
}

void HttpServer::Connection::endStream(bool abrupt)
{
    const int id = m_streamId;
    if (id == 0)
        return;
    // Cleared first, so that closed(), which drop() or closeGracefully() may trigger, does not
    // report the same stream a second time.
    m_streamId = 0;
    m_server->dropStream(id);
    if (abrupt) {
        drop();
    } else if (!m_streamKeepAlive) {
        if (m_streamChunked)
            m_socket->write("0\r\n\r\n");
        closeGracefully();
    } else {
        // The zero-size chunk ends this response only. Replies queued behind the stream can then
        // go out on the same connection.
        m_socket->write("0\r\n\r\n");
        m_busy = false;
        pump();
    }
    Q_EMIT m_server->streamClosed(id);
}

void HttpServer::Connection::release()
{
    if (!m_holding)
        return;
    m_holding = false;
    m_busy = false;
    if (!m_pending.empty()) {
        HttpReply &front = m_pending.front().reply;
        front.held = false;
        // The function is moved to a local because its result overwrites the reply that contains
        // it. The new reply passes through pump() like any other, so it may itself be delayed or
        // held again.
        if (front.makeOnRelease) {
            const std::function<HttpReply()> make = std::move(front.makeOnRelease);
            front = make();
        }
    }
    pump();
}

void HttpServer::Connection::closeGracefully()
{
    // Broken stops parsing and m_busy stops pumping, so nothing is added to the output while the
    // socket finishes sending.
    m_state = State::Broken;
    m_pending.clear();
    m_busy = true;
    m_socket->disconnectFromHost(); // sends what is still buffered first
}

void HttpServer::Connection::drop()
{
    m_socket->flush();
    // A reset rather than a FIN, as from a crashed server or a broken link.
    const qintptr fd = m_socket->socketDescriptor();
    if (fd >= 0) {
        // Linger switched on with a timeout of 0 makes closing the socket send a reset. It has to
        // be set before abort(), which closes the descriptor.
        const linger reset{1, 0};
        ::setsockopt(static_cast<int>(fd), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }
    m_socket->abort();
    // abort() may already have run closed() through the disconnected signal; m_gone turns the
    // second call into a no-op.
    closed();
}

void HttpServer::Connection::closed()
{
    if (m_gone)
        return;
    m_gone = true;
    const bool abandoned = m_holding && !m_pending.empty() && m_pending.front().reply.makeOnRelease;
    // Copied before the queue is cleared. Only a held front reply with makeOnRelease counts as
    // abandoned, as its reply was never made.
    const HttpRequest abandonedRequest = abandoned ? m_pending.front().request : HttpRequest();
    m_holding = false;
    m_delay.stop();
    m_deadline.stop();
    m_pending.clear();
    const int id = m_streamId;
    m_streamId = 0;
    // The server's list and stream map are updated before any signal, so slots no longer find this
    // connection or its stream there. deleteLater() keeps the object alive through the emits
    // below.
    m_server->forget(this);
    if (id != 0)
        m_server->dropStream(id);
    deleteLater();
    if (id != 0)
        Q_EMIT m_server->streamClosed(id);
    if (abandoned)
        Q_EMIT m_server->heldRequestAbandoned(abandonedRequest);
}

// Event "tick" with data "a\nb" becomes the lines "event: tick", "data: a", "data: b" and an empty
// one that ends the event. Empty data still yields one "data: " line.
QByteArray eventFrame(QByteArrayView event, QByteArrayView data)
{
    QByteArray frame;
    if (!event.isEmpty())
        frame += "event: " + event.toByteArray() + '\n';
    // A multi-line payload needs one data field per line to survive the client's parser.
    for (const QByteArray &line : data.toByteArray().split('\n'))
        frame += "data: " + line + '\n';
    frame += '\n';
    return frame;
}

namespace {
HttpLimits &defaultLimitsSlot()
{
    static HttpLimits limits;
    return limits;
}
} // namespace

// Affects only servers constructed afterwards, since the constructor copies the defaults.
void HttpServer::setDefaultLimits(const HttpLimits &limits)
{
    defaultLimitsSlot() = limits;
}

HttpLimits HttpServer::defaultLimits()
{
    return defaultLimitsSlot();
}

HttpServer::HttpServer(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
    , m_limits(defaultLimitsSlot())
{
    // Lets HttpRequest travel through queued signal connections.
    qRegisterMetaType<porlu::http::HttpRequest>();
    connect(&m_server, &QTcpServer::newConnection, this, &HttpServer::accept);
}

HttpServer::~HttpServer()
{
    m_server.close();
    m_streams.clear();
    // Deleted here and not left to the QObject base, which would delete them as children only
    // after the server's members are gone. The list is emptied first, so it holds no pointers to
    // connections being deleted.
    const QList<Connection *> connections = std::exchange(m_connections, {});
    qDeleteAll(connections);
}

bool HttpServer::listen(const QHostAddress &address, quint16 port)
{
    // A repeated call succeeds without looking at the address or port, so moving to another one
    // takes a close() first.
    if (m_server.isListening())
        return true;
    // A burst of connects queues here instead of waiting for the client's SYN retries.
    m_server.setListenBacklogSize(std::max(1, m_limits.listenBacklog));
    return m_server.listen(address, port);
}

// Stops accepting only; established connections and their streams carry on.
void HttpServer::close()
{
    m_server.close();
}

bool HttpServer::isListening() const
{
    return m_server.isListening();
}

quint16 HttpServer::serverPort() const
{
    return m_server.serverPort();
}

QString HttpServer::errorString() const
{
    return m_server.errorString();
}

QList<int> HttpServer::openStreams() const
{
    QList<int> ids;
    for (const auto &stream : m_streams)
        ids.append(stream.first);
    return ids;
}

bool HttpServer::hasStream(int id) const
{
    return m_streams.find(id) != m_streams.end();
}

HttpRequest HttpServer::streamRequest(int id) const
{
    const auto it = m_streams.find(id);
    return it == m_streams.end() ? HttpRequest() : it->second.second;
}

void HttpServer::pushToStream(int id, const QByteArray &bytes)
{
    const auto it = m_streams.find(id);
    if (it == m_streams.end()) {
        qWarning("HttpServer: no open stream %d", id);
        return;
    }
    // Empty input is ignored by pushChunk(), so it cannot end the stream by accident.
    it->second.first->pushChunk(bytes);
}

void HttpServer::closeStream(int id, bool abrupt)
{
    const auto it = m_streams.find(id);
    if (it == m_streams.end()) {
        qWarning("HttpServer: no open stream %d", id);
        return;
    }
    // endStream() erases the map entry, so the iterator must not be used after this call.
    it->second.first->endStream(abrupt);
}

// Counts connections, which equals waiting replies: only the front of a queue can be held at a
// time.
int HttpServer::heldReplies() const
{
    int count = 0;
    for (const Connection *connection : m_connections)
        count += connection->isHolding() ? 1 : 0;
    return count;
}

void HttpServer::releaseHeldReplies()
{
    // A released reply may end its connection, which leaves the list.
    const QList<Connection *> connections = m_connections;
    for (Connection *connection : connections) {
        // Membership is tested before the pointer is used, because releasing one connection can
        // run slots that close another. Each is released once per call, so a further held reply
        // behind the released one waits for the next call.
        if (m_connections.contains(connection))
            connection->release();
    }
}

void HttpServer::accept()
{
    while (m_server.hasPendingConnections()) {
        auto *connection = new Connection(this, m_server.nextPendingConnection(), m_nextConnectionId++);
        // Added before start(), which may end the connection at once and call forget().
        m_connections.append(connection);
        connection->start();
    }
}

int HttpServer::openStream(Connection *connection, const HttpRequest &request)
{
    const int id = m_nextStreamId++;
    m_streams[id] = {connection, request};
    return id;
}

void HttpServer::dropStream(int id)
{
    m_streams.erase(id);
}

void HttpServer::forget(Connection *connection)
{
    m_connections.removeOne(connection);
}

} // namespace porlu::http
