#pragma once

#include "sandbox_repeats.h"
#include "sandbox_tokens.h"

#include "porlu/api/json.h"
#include "porlu/http/http_server.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace porlu::sandbox {

struct SandboxOptions {
    QString password; // the one password of every seeded account
    qint64 accessTokenLifetimeSecs = 3600;
    // A sign-in's session, and so every refresh token of it, ends this long after the sign-in.
    qint64 sessionLifetimeSecs = 30 * 24 * 3600;
    int heartbeatIntervalMs = 30000;
    QString seedDir = QStringLiteral(":/sandbox/seed"); // accounts.json, stores.json, products.json, posts.json
    std::function<qint64()> now;                        // seconds since the epoch; the system clock when empty
    // When set, every REST exchange under "/api" (not the event stream) is appended to this file as one JSON
    // line, for a check of the traffic against the API description. It holds the demo accounts' passwords
    // and tokens as they were sent: for tests only.
    QString exchangeLogPath;
};

// The sandbox marketplace: the REST API under "/api" and the event stream, answered from memory and
// built from the seed at every start, so a restart is the reset. It binds to loopback only.
class SandboxMarketplace : public QObject
{
    Q_OBJECT

public:
    explicit SandboxMarketplace(SandboxOptions options, QObject *parent = nullptr);
    ~SandboxMarketplace() override;

    // Reads the seed; false with the reason when a file is missing or not what it should be.
    bool loadSeed(QString *error);
    // Port 0 lets the system choose.
    bool listen(quint16 port);
    quint16 port() const;
    QString origin() const; // "http://127.0.0.1:<port>"

    QStringList accountNames() const;
    http::HttpReply handle(const http::HttpRequest &request);
    // Queues an event for the user's event streams; it is sent at once to those already open.
    void pushEvent(qint64 userId, const QString &type, api::Json data);
    int openStreamCount() const;
    // The timer's heartbeat at once, to every open stream.
    void sendHeartbeatNow() { heartbeat(); }

    // A silent server, for tests: for that long, a request under the path prefix (every path when it is empty,
    // the event stream included; open streams go on) is read and left unanswered; it is carried out and answered
    // when the hold ends, never when its client gives up first. A new hold ends the one before.
    void holdAnswers(const QByteArray &pathPrefix, int forMs);
    // Ends the hold now: what it held is carried out and answered.
    void answerAgain();
    bool isHoldingAnswers() const { return m_holdingAnswers; }
    int heldRequestCount() const { return m_http.heldReplies(); }
    // One control line, as the server reads them on its standard input: "hold <path prefix, or *> <milliseconds>"
    // or "answer"; false with the reason for any other.
    bool applyControl(const QString &line, QString *error);

Q_SIGNALS:
    // One line for the log: method and path, or what the sandbox did. Never a token or a password.
    void logLine(const QString &line);

private:
    struct Account {
        qint64 id = 0;
        QString username;
        QString email;
        QString role;
        api::Json user; // the UserInfo record as the seed gives it
    };
    struct Session {
        qint64 userId = 0;
        qint64 endsAt = 0;
    };
    struct PendingCode {
        QString code;
        qint64 expiresAt = 0;
        int wrongTries = 0; // the code is thrown away at kMaxCodeTries
    };

    using Reply = http::HttpReply;

    // The administrators' answers (sandbox_admin_*.cpp), each behind one check: the signed-in account of
    // role "ADMIN", else the refusal (401 without a live sign-in, 403 for any other role).
    const Account *adminAccount(const http::HttpRequest &request, Reply *refusal) const;
    Reply routeAdmin(const http::HttpRequest &request, const QByteArray &path);
    // Stored file records and app versions (sandbox_admin_files.cpp): the seeded records with every upload since
    // the start, and the published versions kept in memory from their first use.
    bool loadAdminFilesSeed(QString *error);
    void recordUploadedFile(const api::Json &upload, qint64 uploaderId, const QString &uploaderName,
                            const QString &description, const QString &tags);
    Reply adminSearchFileRecords(const http::HttpRequest &request);
    Reply adminDeleteFileRecord(const http::HttpRequest &request);
    Reply storedFile(const http::HttpRequest &request, const QByteArray &objectPath);
    Reply adminAutoCleanFiles(const http::HttpRequest &request);
    Reply adminDeleteAppVersion(const http::HttpRequest &request);
    const api::Json *appVersions(QString *reason);
    api::Json m_fileRecords = api::Json::array();
    qint64 m_nextFileRecordId = 1;
    std::optional<api::Json> m_appVersions;

    // Registration and slot-game traffic (sandbox_admin_traffic.cpp), seeded from admin_traffic.json by day
    // offset from the sandbox's today.
    bool loadAdminTrafficSeed(QString *error);
    Reply adminRegistrationOverview(const http::HttpRequest &request);
    Reply adminTodayRegistrations(const http::HttpRequest &request);
    Reply adminSlotOverview(const http::HttpRequest &request);
    api::Json m_adminTraffic = api::Json::object();

    // The scheduler's job types and the entrances' maintenance switches (sandbox_admin_system.cpp), seeded
    // from admin_system.json; a run is only logged, the switches are kept for the run and the signed-in
    // account's own record carries them.
    bool loadAdminSystemSeed(QString *error);
    Reply adminSchedulerJobTypes(const http::HttpRequest &request);
    Reply adminExecuteSchedulerJob(const http::HttpRequest &request);
    Reply adminMaintenanceStatus(const http::HttpRequest &request);
    Reply adminSetSellerMaintenance(const http::HttpRequest &request);
    Reply adminSetDeliveryMaintenance(const http::HttpRequest &request);
    Reply setMaintenanceSwitch(const http::HttpRequest &request, bool seller);
    api::Json maintenanceStatusRecord() const;
    api::Json m_schedulerJobTypes = api::Json::array();
    bool m_sellerMaintenance = false;
    bool m_deliveryMaintenance = false;

    // The community partner programme (sandbox_admin_community_partners.cpp), seeded from
    // admin_community_partners.json: the administrators' partners, applications, invitations and estimates,
    // and each signed-in group owner's own standing, applications, groups, summary and ledger.
    bool loadCommunityPartnerSeed(QString *error);
    api::Json partnerStandingOf(qint64 userId) const;
    Reply adminListPartners(const http::HttpRequest &request);
    Reply adminUpsertPartner(const http::HttpRequest &request);
    Reply adminPartnerStatus(const http::HttpRequest &request);
    Reply adminListPartnerApplications(const http::HttpRequest &request);
    Reply adminApprovePartnerApplication(const http::HttpRequest &request);
    Reply adminRejectPartnerApplication(const http::HttpRequest &request);
    Reply adminListPartnerInvitations(const http::HttpRequest &request);
    Reply adminCreatePartnerInvitation(const http::HttpRequest &request);
    Reply adminCancelPartnerInvitation(const http::HttpRequest &request);
    Reply adminListGroupEvaluations(const http::HttpRequest &request);
    Reply adminEvaluateGroup(const http::HttpRequest &request);
    Reply myPartnerGroups(const http::HttpRequest &request);
    Reply myPartnerSummary(const http::HttpRequest &request);
    Reply myPartnerLedgers(const http::HttpRequest &request);
    Reply myPartnerApplications(const http::HttpRequest &request);
    Reply submitMyPartnerApplication(const http::HttpRequest &request);
    Reply cancelMyPartnerApplication(const http::HttpRequest &request);
    Reply openPartnerInvitation(const http::HttpRequest &request);
    Reply applyPartnerInvitation(const http::HttpRequest &request);
    api::Json *partnerInvitationByToken(const http::HttpRequest &request);
    api::Json m_communityPartners = api::Json::array();
    api::Json m_partnerApplications = api::Json::array();
    api::Json m_partnerInvitations = api::Json::array();
    api::Json m_partnerEvaluations = api::Json::array();
    api::Json m_partnerLedgers = api::Json::array();
    // Invitation id by the token its link carries (kept apart: the lists never show a token).
    QHash<QString, qint64> m_partnerInviteTokens;
    qint64 m_nextPartnerId = 1;

    // The Telegram group monitor (sandbox_admin_tg_groups.cpp).
    bool loadAdminTgGroupsSeed(QString *error);
    api::Json *tgGroupById(qint64 groupId);
    Reply adminTgGroups(const http::HttpRequest &request);
    Reply adminTgRoutingStatus(const http::HttpRequest &request);
    Reply adminTgGroupDetail(const http::HttpRequest &request);
    Reply adminTgEditGroup(const http::HttpRequest &request);
    Reply adminTgSimulate(const http::HttpRequest &request);
    api::Json m_tgGroups = api::Json::array();
    QHash<qint64, api::Json> m_tgGroupMessages; // newest first
    QString m_tgChannelId;

    // The knowledge base with its waiting questions and the auto-reply rules (sandbox_admin_operations.cpp),
    // seeded from admin_operations.json.
    bool loadAdminOperationsSeed(QString *error);
    void addKnowledgeEntry(const QString &title, const QString &content, const api::Json &source);
    Reply adminListKnowledge(const http::HttpRequest &request);
    Reply adminSearchKnowledge(const http::HttpRequest &request);
    Reply adminAddKnowledge(const http::HttpRequest &request);
    Reply adminDeleteKnowledge(const http::HttpRequest &request);
    Reply adminCountKnowledge(const http::HttpRequest &request);
    Reply adminListPendingQuestions(const http::HttpRequest &request);
    Reply adminCountPendingQuestions(const http::HttpRequest &request);
    Reply adminResolvePendingQuestion(const http::HttpRequest &request);
    Reply adminIgnorePendingQuestion(const http::HttpRequest &request);
    Reply adminSearchAutoReplies(const http::HttpRequest &request);
    // The rule's fields of a create or update body written into `rule`; the refusal when the body is not one.
    std::optional<Reply> applyAutoReplyRequest(const api::Json &body, api::Json &rule);
    Reply adminCreateAutoReply(const http::HttpRequest &request);
    Reply adminUpdateAutoReply(const http::HttpRequest &request);
    Reply adminToggleAutoReply(const http::HttpRequest &request);
    Reply adminDeleteAutoReply(const http::HttpRequest &request);
    Reply adminAutoReplyStats(const http::HttpRequest &request);
    Reply adminResetAutoReplyStats(const http::HttpRequest &request);
    api::Json m_knowledgeEntries = api::Json::array(); // KnowledgeResponse records
    api::Json m_pendingQuestions = api::Json::array(); // PendingQuestionResponse records
    api::Json m_autoReplyConfigs = api::Json::array(); // AutoReplyConfig records
    qint64 m_nextKnowledgeId = 1;
    qint64 m_nextAutoReplyId = 1;

    // Every product and the product reports, for the administrators (sandbox_admin_products.cpp).
    bool loadAdminReportSeed(QString *error);
    Reply adminSearchProducts(const http::HttpRequest &request);
    Reply adminUpdateProduct(const http::HttpRequest &request);
    Reply adminReportStats(const http::HttpRequest &request);
    Reply adminListReports(const http::HttpRequest &request);
    Reply adminResolveReport(const http::HttpRequest &request);
    Reply adminDismissReport(const http::HttpRequest &request);
    Reply closeProductReport(const http::HttpRequest &request, bool resolve);
    api::Json m_productReports = api::Json::array();

    // Catalogue governance for the administrators (sandbox_admin_catalogue.cpp): classification suggestions,
    // taxonomy proposals and the recategorisation dry run, seeded from admin_taxonomy.json.
    bool loadAdminCatalogueSeed(QString *error);
    Reply adminListSuggestions(const http::HttpRequest &request);
    Reply adminSuggestionAction(const http::HttpRequest &request);
    Reply adminListProposals(const http::HttpRequest &request);
    Reply adminProposalAction(const http::HttpRequest &request);
    Reply adminDryRunRecategorization(const http::HttpRequest &request);
    api::Json m_classificationSuggestions = api::Json::array();
    api::Json m_taxonomyProposals = api::Json::array();
    // Storefront governance for the administrators (sandbox_admin_storefront.cpp): the storefront homes in
    // review, and the product list's carousel, whose enabled items "/auth/me" hands the seeded accounts.
    Reply adminReviewingStorefrontHomes(const http::HttpRequest &request);
    Reply adminReviewStorefrontHome(const http::HttpRequest &request);
    Reply adminProductListCarousel(const http::HttpRequest &request);
    Reply adminCarouselItemStatus(const http::HttpRequest &request);
    Reply adminUpsertCarouselItem(const http::HttpRequest &request);
    const api::Json &carouselPlacements();
    bool carouselVisibleNow(const api::Json &placement) const;
    api::Json buyerCarouselPreview();
    Reply carouselAdminAnswer();
    bool m_carouselLoaded = false;
    api::Json m_carouselPlacements = api::Json::array();
    api::Json m_carouselSettings = api::Json::object();
    // The review of the members' promo codes, for the administrators (sandbox_admin_catalogue.cpp).
    Reply adminSearchPromoCodes(const http::HttpRequest &request);
    Reply adminReviewPromoCode(const http::HttpRequest &request);
    Reply adminBatchReviewPromoCodes(const http::HttpRequest &request);
    Reply adminDeletePromoCode(const http::HttpRequest &request);
    api::Json *promoCodeByText(const QString &code);
    QString reviewPromoCodeRecord(api::Json &code, const QString &status, const api::Json &remark, qint64 reviewer);

    Reply route(const http::HttpRequest &request, const QByteArray &path);
    Reply loginMethods();
    Reply login(const http::HttpRequest &request);
    Reply sendEmailCode(const http::HttpRequest &request);
    Reply verifyEmailCode(const http::HttpRequest &request);
    // Wrong tries, per key: after kMaxWrongAttempts within kAttemptWindowSecs every check of that key is
    // answered 429 until the oldest of them leaves the window. A password counts for its account, whichever
    // name reaches it; a name no account has counts for that name alone. A code counts for its purpose and
    // address, so codes anyone may try slow that road down for the address and never close the account's
    // own password road.
    static constexpr int kMaxWrongAttempts = 5;
    static constexpr qint64 kAttemptWindowSecs = 60;
    // A sent code takes this many wrong tries; one address gets one code a road in kCodeResendSecs.
    static constexpr int kMaxCodeTries = 3;
    static constexpr qint64 kCodeResendSecs = 60;
    static QString accountAttemptKey(qint64 accountId);
    static QString unknownNameAttemptKey(const QString &name);
    static QString codeAttemptKey(const QString &purpose, const QString &email);
    std::optional<Reply> attemptsExhausted(const QString &key);
    void noteWrongAttempt(const QString &key);
    // 429 while the road sent the address a code less than kCodeResendSecs ago; else notes this sending.
    std::optional<Reply> codeSendingThrottled(const QString &road, const QString &email);
    // Takes a pending code when `code` is it; a wrong one counts a try and the last try throws it away.
    bool takePendingCode(QHash<QString, PendingCode> &codes, const QString &email, const QString &code);
    Reply refreshToken(const http::HttpRequest &request);
    Reply logout(const http::HttpRequest &request);
    Reply currentUser(const http::HttpRequest &request);
    Reply notifications(const http::HttpRequest &request);
    Reply searchProducts(const http::HttpRequest &request);
    Reply hotKeywords(const http::HttpRequest &request);
    // The signed-in account's cart (sandbox_cart.cpp).
    Reply addToCart(const http::HttpRequest &request);
    Reply cartGroupedBySeller(const http::HttpRequest &request);
    Reply cartPage(const http::HttpRequest &request);
    Reply updateCartItem(const http::HttpRequest &request);
    Reply removeCartItem(const http::HttpRequest &request);
    const api::Json *findProduct(qint64 id) const;
    void recountCart(Account &owner);
    Reply storeBySellerId(const http::HttpRequest &request);
    Reply storePosts(const http::HttpRequest &request);
    Reply likePost(const http::HttpRequest &request);
    Reply unlikePost(const http::HttpRequest &request);
    Reply connectStream(const http::HttpRequest &request, const QByteArray &clientId);
    Reply image(const QByteArray &path);
    // Product recommendations (sandbox_product.cpp).
    Reply listRecommendations(const http::HttpRequest &request);
    // One product with its store, SKUs, shipping terms and the viewer's sign-in (sandbox_product_detail.cpp).
    Reply productById(const http::HttpRequest &request);

    // The account's profile and uploads.
    Reply updateProfile(const http::HttpRequest &request);
    Reply uploadFile(const http::HttpRequest &request);
    Reply uploadedImage(const http::HttpRequest &request, const QByteArray &path);
    // A file that is not public goes to its owner, a party of its order, dispute or chat, or an administrator:
    // none for them, else 401 without a live sign-in and 403 for anyone else.
    std::optional<Reply> storedFileRefusal(const http::HttpRequest &request, qint64 ownerId,
                                           const QString &businessId, const QString &objectName);
    bool isFileParty(qint64 userId, const QString &businessId, const QString &objectName) const;
    // The buyer's orders (sandbox_orders.cpp), seeded from orders.json.
    bool loadOrderSeed(QString *error);
    Reply searchBuyerOrders(const http::HttpRequest &request);
    // The search body's status list (empty: every status), and one page of the matching orders, newest first;
    // `pageIndex` counts from 0.
    static QStringList searchStatuses(const api::Json &body);
    api::Json orderSearchPage(QList<const api::Json *> matches, qint64 pageIndex, qint64 size, bool sellerView) const;
    Reply cancelBuyerOrder(const http::HttpRequest &request);
    Reply confirmBuyerOrder(const http::HttpRequest &request);
    void completeSeedLines(api::Json &order);
    // Keeps the receiver and place of an order's delivery as the buyer chose them.
    void recordDelivery(api::Json &order, const api::Json &address);
    api::Json storeRecordOf(qint64 sellerId) const;
    api::Json orderView(const api::Json &order) const;
    // Gives the buyer of a cancelled, paid order its amount back (a REFUND row, BALANCE_INCREASED).
    void refundCancelledOrder(api::Json &order);
    // Credits the buyer of an order with `amount` (USDT) returned: a ledger row "REFUND" and the balance event;
    // the order's refund amount and time say so.
    void refundOrderAmount(api::Json &order, double amount, const QString &description);
    // The buyer's side of a digital order (sandbox_orders.cpp): cancelling it while the seller still works on
    // it, confirming or rejecting the seller's delivery proof, and the proof's check, which no AI service
    // answers here.
    Reply cancelDigitalOrder(const http::HttpRequest &request);
    Reply confirmDeliveryProof(const http::HttpRequest &request);
    Reply rejectDeliveryProof(const http::HttpRequest &request);
    Reply aiValidateProof(const http::HttpRequest &request);
    std::map<QString, api::Json> m_deliveryProofs; // per order id, the seller's latest delivery proof
    // The sign-in roads this sandbox does not offer (sandbox_sign_in_roads.cpp): Telegram and passkeys,
    // refused as "/auth/login-methods" says; a reset link's password reset, refused for a link this sandbox
    // never sent; and the client's log upload, taken and counted.
    Reply signInRoadNotOffered(const http::HttpRequest &request);
    // Google's road with the sandbox as the provider's stand-in (sandbox_sign_in_roads.cpp): the authorisation
    // address is the sandbox's own consent page, whose two answers redirect the browser to the program's link
    // with a one-time token id or with an error; the token id is exchanged once for a session of the buyer.
    Reply authorizeGoogle(const http::HttpRequest &request);
    Reply googleConsentPage(const http::HttpRequest &request);
    Reply googleConsentAnswer(const http::HttpRequest &request);
    Reply tokenByGoogleTokenId(const http::HttpRequest &request);
    struct GoogleAuthorisation {
        QString redirectUri;
        QString state;
        qint64 expiresAt = 0;
    };
    struct GoogleTokenId {
        qint64 accountId = 0;
        qint64 expiresAt = 0;
    };
    QHash<QString, GoogleAuthorisation> m_googleAuthorisations; // by the consent page's request id
    QHash<QString, GoogleTokenId> m_googleTokenIds;             // until exchanged
    Reply resetPasswordByLink(const http::HttpRequest &request);
    Reply receiveClientLogs(const http::HttpRequest &request);
    std::map<QString, api::Json> m_deliveryDetails; // by order id, the DeliveryDetail
    // One order in full, a refund offer's answer and the dispute search (sandbox_order_detail.cpp).
    Reply buyerOrderDetail(const http::HttpRequest &request);
    Reply respondBuyerRefundOffer(const http::HttpRequest &request);
    Reply searchBuyerDisputes(const http::HttpRequest &request);
    // Map tiles: GET /tiles/{z}/{x}/{y}.png, drawn on request.
    Reply mapTile(const QByteArray &path);

    // The account's sign-in methods and password.
    Reply loginBindings(const http::HttpRequest &request);
    Reply sendBindingCode(const http::HttpRequest &request);
    Reply bindEmail(const http::HttpRequest &request);
    Reply resendVerification(const http::HttpRequest &request);
    Reply verifyEmail(const http::HttpRequest &request);
    Reply unbindOAuth(const http::HttpRequest &request);
    Reply changePassword(const http::HttpRequest &request);
    QString passwordOf(qint64 userId) const;
    Account *signedInAccount(const http::HttpRequest &request);
    // One store a purpose: the codes "/auth/forgot-password" sends (a reset, or an address to bind) and those
    // of the account's own address check, so a request for one never voids or holds back the other.
    QString makePendingCode(QHash<QString, PendingCode> &codes, const QString &email);
    QHash<qint64, QString> m_passwords;              // changed passwords; the others are the sandbox's one
    QHash<QString, PendingCode> m_addressCodes;      // sent by forgot-password, by lower-case e-mail
    QHash<QString, PendingCode> m_verificationCodes; // of the account's own address, by lower-case e-mail
    QSet<qint64> m_verifiedEmails;               // accounts whose e-mail address is verified
    std::map<qint64, api::Json> m_oauthBindings; // per user, an array of OAuthBindingInfo records

    // The rider application and the published application versions (sandbox_rider_and_apps.cpp).
    Reply registerRider(const http::HttpRequest &request);
    Reply publishedApps(const http::HttpRequest &request);
    std::map<qint64, api::Json> m_riderApplications; // per user, the Deliveryer record

    // Creator subscriptions: access, subscribing from the wallet, published contents (sandbox_creator.cpp).
    bool loadCreatorSeed(QString *error);
    const Account *creatorViewer(const http::HttpRequest &request) const;
    bool hasCreatorAccess(qint64 userId, qint64 productId) const;
    Reply creatorAccess(const http::HttpRequest &request);
    Reply subscribeCreator(const http::HttpRequest &request);
    Reply publishedCreatorContents(const http::HttpRequest &request);
    Reply creatorContentDetail(const http::HttpRequest &request);
    // The seller's own contents in every status; adding and editing them for the seller's own creator
    // products, publishing and archiving them (sandbox_creator.cpp).
    Reply sellerCreatorContents(const http::HttpRequest &request);
    Reply createSellerCreatorContent(const http::HttpRequest &request);
    Reply updateSellerCreatorContent(const http::HttpRequest &request);
    Reply publishSellerCreatorContent(const http::HttpRequest &request);
    Reply archiveSellerCreatorContent(const http::HttpRequest &request);
    Reply moveSellerCreatorContent(const http::HttpRequest &request, const char *status);
    // The fields of an add or edit request written into `content`; a refusal when the request is not one.
    std::optional<Reply> applyCreatorContentRequest(const Account &seller, const api::Json &body, api::Json &content);
    api::Json *ownCreatorContent(const Account &seller, qint64 id);
    api::Json m_creatorContents = api::Json::array();
    qint64 m_nextCreatorContentId = 1;
    std::map<std::pair<qint64, qint64>, qint64> m_creatorSubscriptions; // (user, product) -> valid until
    // The products' discussion boards (sandbox_board.cpp), seeded from board.json on first use.
    Reply boardPosts(const http::HttpRequest &request);
    Reply createBoardPost(const http::HttpRequest &request);
    Reply boardReplies(const http::HttpRequest &request);
    Reply createBoardReply(const http::HttpRequest &request);
    Reply likeBoardPost(const http::HttpRequest &request);
    Reply likeBoardReply(const http::HttpRequest &request);
    Reply reportBoardPost(const http::HttpRequest &request);
    Reply reportBoardReply(const http::HttpRequest &request);
    Reply reportBoardItem(const http::HttpRequest &request, bool reply);
    bool ensureBoard();
    const Account *boardViewer(const http::HttpRequest &request) const;
    api::Json boardPostView(const api::Json &post, const Account *viewer) const;
    api::Json boardReplyView(const api::Json &reply, const Account *viewer) const;
    api::Json *boardPost(qint64 id);
    bool m_boardLoaded = false;
    api::Json m_boardPosts = api::Json::array();
    api::Json m_boardReplies = api::Json::array();
    api::Json m_boardReports = api::Json::array();
    std::map<qint64, QSet<qint64>> m_boardLikes;      // post id -> the users who like it
    std::map<qint64, QSet<qint64>> m_boardReplyLikes; // reply id -> the users who like it
    qint64 m_nextBoardId = 1;
    // The public storefront homes and the buyer's creator subscriptions (sandbox_storefront.cpp).
    Reply publishedStorefrontHome(const http::HttpRequest &request);
    Reply myCreatorSubscriptions(const http::HttpRequest &request);
    // The sellers' own storefront homes, one record per seller, read from the same seed at first use.
    Reply myStorefrontHome(const http::HttpRequest &request);
    Reply saveStorefrontHomeDraft(const http::HttpRequest &request);
    Reply previewStorefrontHome(const http::HttpRequest &request);
    Reply submitStorefrontHomeReview(const http::HttpRequest &request);
    Reply disableStorefrontHome(const http::HttpRequest &request);
    // The signed-in seller's record (made EMPTY when the seller has none), or null with the refusal.
    api::Json *myStorefrontHomeRecord(const http::HttpRequest &request, Reply *refusal);
    void loadStorefrontHomes();
    bool m_storefrontHomesLoaded = false;
    // Per seller: status, draftHtml, publishedHtml, reviewNote, updatedAt, and "live" while buyers see it.
    std::map<qint64, api::Json> m_storefrontHomes;
    // Checkout: the plan, the previews and the placing of orders (sandbox_checkout.cpp), to the addresses of
    // the buyer's address book.
    Reply cartCheckoutPlan(const http::HttpRequest &request);
    Reply cartCheckoutPreview(const http::HttpRequest &request);
    Reply cartCheckoutSubmit(const http::HttpRequest &request);
    Reply checkoutPreview(const http::HttpRequest &request);
    Reply submitOrder(const http::HttpRequest &request);
    // A cart line with its product's delivery offers to the buyer's addresses ("shippingOptions").
    api::Json withDeliveryOffers(qint64 buyerId, api::Json line);
    // The buyer's address book as checkout offers it: each active address a ShippingAddressOption with its
    // serviceType, the default one first.
    api::Json checkoutAddressesOf(qint64 buyerId);
    // One of them, or none.
    std::optional<api::Json> checkoutAddress(qint64 buyerId, qint64 addressId);
    qint64 m_nextOrderNumber = 1;
    // The account's delivery addresses and the pickup-store search (sandbox_addresses.cpp).
    Reply listUserAddresses(const http::HttpRequest &request);
    Reply createUserAddress(const http::HttpRequest &request);
    Reply updateUserAddress(const http::HttpRequest &request);
    Reply setDefaultUserAddress(const http::HttpRequest &request);
    Reply deleteUserAddress(const http::HttpRequest &request);
    Reply searchPickupStores(const http::HttpRequest &request);
    api::Json &addressesOf(const Account &owner);
    api::Json storedAddress(api::Json given, qint64 userId, qint64 id) const;
    std::map<qint64, api::Json> m_userAddresses; // per user, an array of UserAddress records
    bool m_addressSeedRead = false;
    qint64 m_nextAddressId = 1;
    // The buyer's return request, return shipment and dispute (sandbox_returns.cpp).
    Reply requestOrderReturn(const http::HttpRequest &request);
    Reply updateOrderReturnShipping(const http::HttpRequest &request);
    Reply createBuyerDispute(const http::HttpRequest &request);
    std::map<QString, api::Json> m_returnRecords; // by order id, the OrderReturnRecord
    std::map<QString, api::Json> m_disputes;      // by order id, the Dispute
    // Return records, the seller's view of an order, the seller's decision on a return and the buyer's
    // reviews (sandbox_refunds.cpp), seeded from returns.json.
    bool loadReturnSeed(QString *error);
    void attachReturnRecord(api::Json &result, const QString &orderId) const;
    Reply sellerOrderDetail(const http::HttpRequest &request);
    Reply processReturn(const http::HttpRequest &request);
    Reply createReview(const http::HttpRequest &request);
    // The seller's order counters, shipments and cancellation (sandbox_seller_orders.cpp).
    Reply sellerOrderStats(const http::HttpRequest &request);
    // POST /orders/seller/search: the signed-in seller's own orders, pages counted from 1.
    Reply searchSellerOrders(const http::HttpRequest &request);
    // An order as its seller reads it: the buyer named beside the id.
    api::Json sellerOrderView(const api::Json &order) const;
    Reply shipOrderLogistics(const http::HttpRequest &request);
    Reply shipOrderPlatform(const http::HttpRequest &request);
    // POST /orders/cancel: the seller's cancellation of their order, else the buyer's (cancelBuyerOrder).
    Reply cancelOrder(const http::HttpRequest &request);
    api::Json *orderToShip(const http::HttpRequest &request, const api::Json &body, Reply *refusal);
    void pushToBothParties(const api::Json &order, const QString &type);
    // The seller's order detail: a delivery proof, a dispute reply and a returned item received.
    Reply submitDeliveryProof(const http::HttpRequest &request);
    Reply replyDispute(const http::HttpRequest &request);
    Reply confirmReturnReceived(const http::HttpRequest &request);
    // The account's notifications read and deleted, the store's analytics, the reviews of the seller's
    // products and the seller's replies (sandbox_seller_tools.cpp), seeded from notifications.json and
    // reviews.json.
    bool loadSellerToolsSeed(QString *error);
    void notificationsChanged(qint64 userId); // pushes NOTIFICATION with the unread count
    Reply markNotificationRead(const http::HttpRequest &request);
    Reply markAllNotificationsRead(const http::HttpRequest &request);
    Reply deleteNotification(const http::HttpRequest &request);
    Reply storeAnalytics(const http::HttpRequest &request);
    Reply searchSellerReviews(const http::HttpRequest &request);
    Reply batchReplyReviews(const http::HttpRequest &request);
    api::Json m_reviews = api::Json::array();
    qint64 m_nextReviewId = 1;
    // The store application of an account without a store (sandbox_my_store.cpp).
    Reply createMyStore(const http::HttpRequest &request);
    // The seller's own store record and its update (sandbox_my_store.cpp), seeded from my_stores.json.
    bool loadMyStoreSeed(QString *error);
    Reply myStore(const http::HttpRequest &request);
    Reply updateMyStore(const http::HttpRequest &request);
    api::Json *myStoreRecord(qint64 sellerId);  // none when the seller has no store
    api::Json m_myStores = api::Json::object(); // the full store records by seller id
    // Writes the seller's rating and its count, from the reviews the seller received, into the store records.
    void refreshSellerRating(qint64 sellerId);
    // The account's own promo code and the application for one (sandbox_promo_codes.cpp), seeded from
    // promo_codes.json.
    bool loadPromoCodeSeed(QString *error);
    api::Json *promoCodeOf(qint64 userId);
    Reply myPromoCode(const http::HttpRequest &request);
    Reply updateMyPromoCode(const http::HttpRequest &request);
    Reply applyPromoCode(const http::HttpRequest &request);
    api::Json m_promoCodes = api::Json::array();
    // The seller's own products created and changed (sandbox_seller_products.cpp); they join the seeded ones.
    Reply createSellerProduct(const http::HttpRequest &request);
    Reply updateSellerProduct(const http::HttpRequest &request);
    // A list of new products, created all or none.
    Reply batchCreateSellerProducts(const http::HttpRequest &request);
    // The product a create request describes, under the given id; none, with the refusal, for one without a
    // title, a price above 0, a known category or only images the sandbox serves.
    std::optional<api::Json> newSellerProduct(const api::Json &body, const Account &seller, qint64 id,
                                              Reply *refusal) const;
    Reply searchMyStoreProducts(const http::HttpRequest &request);
    Reply deleteSellerProduct(const http::HttpRequest &request);
    // The signed-in seller; none, with the refusal, for a request without one.
    const Account *productSeller(const http::HttpRequest &request, Reply *refusal) const;
    // The request's images written into the product as the sandbox's own paths; a refusal when one is not an
    // image this sandbox serves.
    std::optional<Reply> sellerProductImages(const api::Json &body, api::Json &product) const;
    qint64 m_nextSellerProductId = 1;

    // The wallet: one USDT balance per account, its record's "balance" and "totalAssets", with the
    // account's ledger seeded from wallet.json (sandbox_wallet.cpp). Checkout and creator subscriptions pay
    // from it.
    bool loadWalletSeed(QString *error);
    Reply listTransactions(const http::HttpRequest &request);
    double walletBalance(qint64 userId) const;
    // Takes `amount` from the account's balance and total assets, writes a PAYMENT row and pushes
    // BALANCE_DECREASED to the account's streams.
    void debitWallet(qint64 userId, double amount, const QString &description);
    std::map<qint64, api::Json> m_ledgers; // per user, Transaction records newest first
    qint64 m_nextTransactionId = 1;
    Reply transactionById(const http::HttpRequest &request);

    // Prediction markets, bets and the slot game's odds table (sandbox_markets.cpp), seeded from markets.json
    // and slot_games.json.
    bool loadMarketsSeed(QString *error);
    api::Json *marketById(qint64 id);
    // Takes `amount` from the balance and total assets with a ledger row of `type`, and pushes
    // BALANCE_DECREASED.
    void debitWalletAs(qint64 userId, double amount, const char *type, const QString &description);
    Reply activeMarkets(const http::HttpRequest &request);
    Reply marketDetail(const http::HttpRequest &request);
    Reply placeBet(const http::HttpRequest &request);
    Reply myBets(const http::HttpRequest &request);
    Reply slotOddsTable(const http::HttpRequest &request);
    api::Json m_markets = api::Json::array();   // MarketResponse records
    api::Json m_bets = api::Json::array();      // BetResponse records, oldest first
    api::Json m_slotOdds = api::Json::object(); // per game id, its SlotMemberOddsResponse

    // The slot game's paytables for the administrators (sandbox_admin_games.cpp), seeded from admin_games.json.
    bool loadAdminGamesSeed(QString *error);
    void applySlotPaytable(const std::string &game);
    Reply adminSlotPaytable(const http::HttpRequest &request);
    Reply adminSaveSlotPaytable(const http::HttpRequest &request);
    Reply adminSlotRevenue(const http::HttpRequest &request);
    Reply adminSlotRevenueByVersion(const http::HttpRequest &request);
    Reply slotRevenueReply(const http::HttpRequest &request, bool byVersion);
    std::map<std::string, api::Json> m_slotPaytables;
    std::map<std::string, qint64> m_slotPaytableSavedAt; // per game, when its current version was saved here
    std::vector<api::Json> m_slotRevenueDays;            // a day of rounds under one version each
    // Telegram group game activities, newest last, and each one's statistics by id.
    api::Json *tgActivity(qint64 id);
    Reply adminSearchTgActivities(const http::HttpRequest &request);
    Reply adminCreateTgActivity(const http::HttpRequest &request);
    Reply adminUpdateTgActivity(const http::HttpRequest &request);
    Reply adminFinishTgActivity(const http::HttpRequest &request);
    Reply adminTgActivityStat(const http::HttpRequest &request);
    std::vector<api::Json> m_tgActivities;
    std::map<qint64, api::Json> m_tgActivityStats;
    qint64 m_nextTgActivityId = 1;
    Reply adminTgPlayerRounds(const http::HttpRequest &request);
    std::vector<api::Json> m_tgRounds; // every player's rounds, oldest first
    api::Json tgPaytableReply(const QString &game, const QString &handicap);
    Reply adminTgPaytable(const http::HttpRequest &request);
    Reply adminBatchUpdateTgPaytable(const http::HttpRequest &request);
    std::map<std::string, std::vector<api::Json>> m_tgPaytables; // per "GAME/HANDICAP", its rules
    qint64 m_nextBetId = 1;

    // Deposits, withdrawals and stakes (sandbox_wallet_funds.cpp), the receiving wallets seeded from
    // wallet_funds.json.
    struct ReceivingWallet {
        qint64 id = 0;
        QString address;
        QString protocol;
        QSet<qint64> heldCents; // amounts other accounts' deposits wait for at this address
    };
    bool loadWalletFundsSeed(QString *error);
    void expireRecharges();
    api::Json *pendingRechargeOf(qint64 userId);
    const ReceivingWallet *freeReceivingWallet(qint64 cents, const QString &protocol) const;
    api::Json *ongoingWithdrawOf(qint64 userId);
    api::Json *runningStakingOf(qint64 userId);
    // Moves `cents` between the balance and the `into` figure ("freezeBalance", "stackingBalance"), back to
    // the balance for UNSTAKING, with the ledger row of `type` and its balance event.
    void moveWalletFunds(qint64 userId, qint64 cents, const char *into, const char *type, const QString &description);
    Reply pendingRecharge(const http::HttpRequest &request);
    Reply createRecharge(const http::HttpRequest &request);
    Reply cancelRecharge(const http::HttpRequest &request);
    Reply createWithdraw(const http::HttpRequest &request);
    Reply ongoingWithdraw(const http::HttpRequest &request);
    Reply applyStaking(const http::HttpRequest &request);
    Reply activeStakings(const http::HttpRequest &request);
    Reply unfreezeStaking(const http::HttpRequest &request);
    std::vector<ReceivingWallet> m_receivingWallets;
    api::Json m_recharges = api::Json::array(); // Recharge records, oldest first
    api::Json m_withdraws = api::Json::array(); // Withdraw records, oldest first
    api::Json m_stakings = api::Json::array();  // Staking records, oldest first
    qint64 m_nextFundsId = 1;

    // The administrators' view of withdrawals, deposits and balance changes (sandbox_admin_money_flows.cpp),
    // seeded from admin_wallet_orders.json.
    bool loadAdminMoneyFlowsSeed(QString *error);
    // The order the path's second segment names, or null.
    api::Json *moneyFlowOrder(api::Json &orders, const http::HttpRequest &request);
    // 409 when a withdrawal or a deposit holds the hash already.
    std::optional<Reply> moneyFlowHashTaken(const QString &hash) const;
    // Adds `cents` (below zero: takes them) to the balance and total assets with a ledger row of `type` and the
    // balance event.
    void adjustWalletBy(qint64 userId, qint64 cents, const char *type, const QString &description,
                        const QString &remark);
    // The administrators' member accounts (sandbox_admin_members.cpp).
    api::Json memberRecord(const Account &account) const;
    Reply adminSearchMembers(const http::HttpRequest &request);
    Reply adminCreateMember(const http::HttpRequest &request);
    Reply adminUpdateMember(const http::HttpRequest &request);
    Reply adminUpdateMemberStatus(const http::HttpRequest &request);
    Reply adminResetMemberPassword(const http::HttpRequest &request);
    Reply resetPasswordWithCode(const http::HttpRequest &request);
    // The administrators' review desk over every review: search (pages from 1), statistics, deletion; the
    // reviews of admin_reviews.json join those of reviews.json.
    bool loadAdminReviewSeed(QString *error);
    Reply adminSearchReviews(const http::HttpRequest &request);
    Reply adminReviewStatistics(const http::HttpRequest &request);
    Reply adminDeleteReview(const http::HttpRequest &request);
    qint64 m_startedAt = 0; // when the seed was loaded: the seeded accounts' registration time
    Reply adminSearchWithdraws(const http::HttpRequest &request);
    Reply adminCloseWithdraw(const http::HttpRequest &request, bool completed);
    Reply adminCompleteWithdraw(const http::HttpRequest &request);
    Reply adminFailWithdraw(const http::HttpRequest &request);
    Reply adminSearchRecharges(const http::HttpRequest &request);
    Reply adminCompleteRecharge(const http::HttpRequest &request);
    Reply adminCancelRecharge(const http::HttpRequest &request);
    Reply adminSearchTransactions(const http::HttpRequest &request);
    Reply adminManualAdjust(const http::HttpRequest &request);

    // The administrators' cold wallets and prediction markets (sandbox_admin_wallets_markets.cpp), seeded from
    // admin_cold_wallets.json and admin_markets.json.
    bool loadAdminWalletsMarketsSeed(QString *error);
    api::Json *coldWalletById(const http::HttpRequest &request);
    Reply adminColdWallets(const http::HttpRequest &request);
    Reply adminCreateColdWallet(const http::HttpRequest &request);
    Reply adminDeleteColdWallet(const http::HttpRequest &request);
    Reply adminReleaseColdWallet(const http::HttpRequest &request);
    Reply adminSearchMarkets(const http::HttpRequest &request);
    Reply adminCloseMarket(const http::HttpRequest &request);
    Reply adminResolveMarket(const http::HttpRequest &request);
    Reply adminCancelMarket(const http::HttpRequest &request);
    Reply adminMarketBets(const http::HttpRequest &request);
    Reply adminInterestRecords(const http::HttpRequest &request);
    // Staking orders and terms: the seeded orders join m_stakings, the terms of admin_staking.json.
    bool loadAdminStakingSeed(const api::Json &seed, QString *error);
    double stakingAnnualRate() const;
    Reply adminSearchStakings(const http::HttpRequest &request);
    Reply adminStakingConfig(const http::HttpRequest &request);
    Reply adminUpdateStakingConfig(const http::HttpRequest &request);
    Reply adminNextInterestEstimate(const http::HttpRequest &request);
    // The accepted band of each listing currency's rate, around the one rate the sandbox converts at.
    Reply adminExchangeRateRanges(const http::HttpRequest &request);
    api::Json m_stakingConfig = api::Json::object();  // StakingConfigDTO
    api::Json m_coldWallets = api::Json::array();     // ColdWallet records
    api::Json m_interestRecords = api::Json::array(); // InterestRecordDTO records, newest first
    qint64 m_nextColdWalletId = 1;

    // Support issues and the assistant connector (sandbox_help.cpp), seeded from support.json.
    // The demand pool (sandbox_demand.cpp), seeded from demands.json: buyers' requests with their interests,
    // the sellers' offers, missing requirements and status history.
    bool loadDemandSeed(QString *error);
    Reply createDemand(const http::HttpRequest &request);
    Reply myDemands(const http::HttpRequest &request);
    Reply searchOpenDemands(const http::HttpRequest &request);
    Reply openDemandDetail(const http::HttpRequest &request);
    Reply buyerDemandDetail(const http::HttpRequest &request);
    Reply joinDemand(const http::HttpRequest &request);
    Reply cancelDemandInterest(const http::HttpRequest &request);
    Reply addDemandMissingRequirement(const http::HttpRequest &request);
    Reply selectDemandOffer(const http::HttpRequest &request);
    Reply sellerSearchDemands(const http::HttpRequest &request);
    Reply sellerSubmitOffer(const http::HttpRequest &request);
    Reply sellerReviseOffer(const http::HttpRequest &request);
    Reply sellerMissingRequirements(const http::HttpRequest &request);
    Reply adminSearchDemands(const http::HttpRequest &request);
    Reply adminDemandDetail(const http::HttpRequest &request);
    Reply adminMissingRequirements(const http::HttpRequest &request);
    Reply adminDemandStatus(const http::HttpRequest &request);
    Reply adminLinkProduct(const http::HttpRequest &request);
    Reply adminReviewOffer(const http::HttpRequest &request);
    api::Json *findDemand(qint64 id);
    api::Json demandView(const api::Json &demand, qint64 viewerId, char side) const;
    api::Json publicDemandView(const api::Json &demand, qint64 viewerId, bool detail) const;
    void recordDemandHistory(api::Json &demand, const QString &status, const QString &byType, qint64 byId,
                             const QString &internalNote, const QString &buyerMessage);
    api::Json m_demands = api::Json::array(); // DemandDetailResponse records with the buyer, interests, budget
    qint64 m_nextDemandId = 1;
    qint64 m_nextDemandOfferId = 1;
    qint64 m_nextDemandRecordId = 1; // missing requirements and history entries
    bool loadHelpSeed(QString *error);
    Reply searchCustomerIssues(const http::HttpRequest &request);
    Reply createCustomerIssue(const http::HttpRequest &request);
    api::Json connectorInfo() const;
    Reply connectorConfig(const http::HttpRequest &request);
    Reply connectorReadiness(const http::HttpRequest &request);
    Reply connectorGrants(const http::HttpRequest &request);
    Reply revokeConnectorGrant(const http::HttpRequest &request);
    api::Json m_customerIssues = api::Json::array();  // CustomerIssue records with their userId
    api::Json m_connectorGrants = api::Json::array(); // McpConnectorGrantResponse records with their userId
    api::Json m_connector = api::Json::object();      // the connector's name and description
    QSet<qint64> m_telegramBound;
    qint64 m_nextIssueNumber = 1;

    // The administrators' stores (sandbox_admin_stores_logistics.cpp): search, create, update, enable,
    // disable and delete over the stores of stores.json and those opened since start.
    Reply adminSearchStores(const http::HttpRequest &request);
    Reply adminCreateStore(const http::HttpRequest &request);
    Reply adminUpdateStore(const http::HttpRequest &request);
    Reply adminEnableStore(const http::HttpRequest &request);
    Reply adminDisableStore(const http::HttpRequest &request);
    Reply adminDeleteStore(const http::HttpRequest &request);
    Reply adminSetStoreActive(const http::HttpRequest &request, bool active);
    // Its delivery riders: search, edit, switch on and off, revoke, over the seeded riders, those of
    // admin_riders.json and the applications taken since start.
    bool loadAdminRidersSeed(QString *error);
    api::Json *adminRider(qint64 userId);
    Reply adminSearchRiders(const http::HttpRequest &request);
    Reply adminUpdateRider(const http::HttpRequest &request);
    Reply adminSetRiderStatus(const http::HttpRequest &request);
    Reply adminRevokeRider(const http::HttpRequest &request);
    std::map<qint64, api::Json> m_adminRiders; // per user, the Deliveryer record
    // The pickup-store directory's synchronisation and its check, for the administrators.
    std::optional<qint64> pickupStoresOf(const QString &type, const QString &city, QString *error);
    Reply syncSevenEleven(const http::HttpRequest &request);
    Reply syncSevenElevenCity(const http::HttpRequest &request);
    Reply checkPickupSync(const http::HttpRequest &request);

    // The administrators' orders, disputes and customer issues (sandbox_admin_orders.cpp), seeded from
    // admin_disputes.json and admin_customer_issues.json.
    bool loadAdminOrdersSeed(QString *error);
    Reply adminSearchOrders(const http::HttpRequest &request);
    Reply adminOrderDetail(const http::HttpRequest &request);
    Reply adminDisputeStatistics(const http::HttpRequest &request);
    Reply adminSearchDisputes(const http::HttpRequest &request);
    Reply adminDisputeDetail(const http::HttpRequest &request);
    Reply adminJudgeDispute(const http::HttpRequest &request);
    api::Json *adminDisputeById(const QString &disputeId, QString *orderId);
    api::Json *visibleCustomerIssue(const Account &viewer, const QString &issueId);
    Reply customerIssueDetail(const http::HttpRequest &request);
    Reply replyCustomerIssue(const http::HttpRequest &request);
    Reply closeCustomerIssue(const http::HttpRequest &request);

    // Call signalling relayed between two accounts (sandbox_calls.cpp).
    struct SandboxCall {
        QString id;
        qint64 caller = 0;
        qint64 callee = 0;
        bool accepted = false;
    };
    Reply postCallOffer(const http::HttpRequest &request);
    Reply postCallAnswer(const http::HttpRequest &request);
    Reply postCallIceCandidate(const http::HttpRequest &request);
    Reply postCallHangup(const http::HttpRequest &request);
    // The heartbeat's view of the user's call: {"callId", "callState"}.
    api::Json callHeartbeat(qint64 userId) const;
    std::map<QString, SandboxCall> m_calls; // by call id
    qint64 m_nextCallId = 1;

    // Chat sessions and messages between the seeded accounts (sandbox_chat.cpp), seeded from chat.json.
    struct ChatConversation {
        QString id; // the two user ids, the smaller first, joined by "_"
        qint64 first = 0;
        qint64 second = 0;
        QSet<qint64> pinnedBy;
        std::map<qint64, qint64> unread;      // per member
        std::map<qint64, qint64> clearedUpTo; // per member: messages up to this id are gone from their view
        QSet<qint64> hiddenFor;               // members who deleted it; a new message brings it back
        std::map<qint64, qint64> readUpTo;    // per member: the highest message id they marked read
        std::string createdAt;
    };
    bool loadChatSeed(QString *error);
    ChatConversation *chatOf(const QString &sessionId, qint64 member);
    api::Json chatSessionView(const ChatConversation &chat, qint64 viewer) const;
    void recountChatUnread(qint64 userId);
    Reply listChatSessions(const http::HttpRequest &request);
    Reply toggleChatPin(const http::HttpRequest &request);
    Reply clearChatMessages(const http::HttpRequest &request);
    Reply deleteChatSession(const http::HttpRequest &request);
    Reply sendChatMessage(const http::HttpRequest &request);
    // The conversation view's reads: get-or-create with the first page, a page of messages, the read mark.
    api::Json chatConversationView(const ChatConversation &chat, qint64 viewer, qint64 page, qint64 size) const;
    Reply chatSessionWithReceiver(const http::HttpRequest &request);
    Reply chatSessionMessages(const http::HttpRequest &request);
    Reply markChatSessionRead(const http::HttpRequest &request);
    Reply updateChatMessage(const http::HttpRequest &request);
    Reply deleteChatMessage(const http::HttpRequest &request);
    Reply startChatTyping(const http::HttpRequest &request);
    Reply stopChatTyping(const http::HttpRequest &request);
    Reply chatTyping(const http::HttpRequest &request, bool start);
    Reply chatFile(const QByteArray &path) const;
    Reply answerAsAssistant(const Account &sender, const QString &content);
    std::vector<ChatConversation> m_chats;
    api::Json m_chatMessages = api::Json::array(); // ChatMessage records, oldest first
    qint64 m_nextChatMessageId = 1;
    // The rider's status and order-taking, the orders offered to riders, their acceptance and the rider's
    // figures of the day (sandbox_delivery.cpp), seeded from delivery.json over the seeded orders.
    bool loadDeliverySeed(QString *error);
    Reply riderStatus(const http::HttpRequest &request);
    Reply updateRiderWorkingStatus(const http::HttpRequest &request);
    Reply availableDeliveryOrders(const http::HttpRequest &request);
    Reply acceptDeliveryOrder(const http::HttpRequest &request);
    Reply riderStats(const http::HttpRequest &request);
    // The rider's own delivery as an order query, the rider's deliveries newest first and the progress reports.
    Reply riderOrderDetail(const http::HttpRequest &request);
    Reply riderDeliveryHistory(const http::HttpRequest &request);
    Reply updateRiderDeliveryOrder(const http::HttpRequest &request);
    // The signed-in rider's record; none, with the refusal, for a request without one.
    api::Json *riderOf(const http::HttpRequest &request, Reply *refusal);
    struct RiderDelivery {
        qint64 riderId = 0;
        double fee = 0;
    };
    std::map<qint64, api::Json> m_riders;               // per user, the Deliveryer record
    QStringList m_deliveryOffers;                       // ids of the orders offered to riders, in the offer's order
    std::map<QString, RiderDelivery> m_riderDeliveries; // by order id, the rider who took it and the fee

    std::optional<TokenClaims> bearer(const http::HttpRequest &request) const;
    bool sessionLive(const TokenClaims &claims) const;
    const Account *account(qint64 id) const;
    Reply signedIn(const Account &account);
    api::Json loginResult(const Account &owner, const TokenClaims &access, const TokenClaims &refresh,
                          const char *message) const;
    api::Json withOrigin(api::Json value) const;
    void streamOpened(int id);
    void streamClosed(int id);
    void sendQueued(qint64 userId);
    void dropQueuedCallEvents(const QString &callId);
    void heartbeat();
    void recordExchange(const http::HttpRequest &request, const http::HttpReply &reply);
    Reply answer(const http::HttpRequest &request);
    QList<int> streamsOf(qint64 userId) const;
    qint64 now() const;

    SandboxOptions m_options;
    TokenSigner m_signer;
    RepeatedRequests m_repeatedRequests;
    http::HttpServer m_http;
    QTimer m_heartbeat;
    QTimer m_holdEnds;
    QByteArray m_heldPrefix; // empty: every path
    bool m_holdingAnswers = false;
    std::map<qint64, Account> m_accounts;
    api::Json m_products = api::Json::array();
    api::Json m_stores = api::Json::array();     // as the seed gives them, each with its "sellerId"
    api::Json m_posts = api::Json::array();      // each with the "sellerId" of its store
    std::map<qint64, QSet<qint64>> m_postLikes;  // post id -> the users who like it
    std::map<qint64, api::Json> m_notifications; // per user, an array
    std::map<qint64, api::Json> m_carts;         // per user, an array of cart lines
    qint64 m_nextCartItemId = 1;
    QHash<QString, PendingCode> m_emailCodes;            // by lower-case e-mail
    QHash<QString, QList<qint64>> m_wrongAttempts;       // account or address key -> times of wrong attempts
    QHash<QString, qint64> m_codesSentAt;                // road and lower-case e-mail -> last code sent
    QHash<QString, Session> m_sessions;                  // by session id; gone at sign-out
    std::map<int, std::pair<qint64, QString>> m_streams; // stream id -> user id, session
    struct QueuedEvent {
        QByteArray frame;
        QString callId; // the call a signalling event belongs to; empty for any other event
    };
    std::map<qint64, QList<QueuedEvent>> m_queuedEvents; // per user, frames not sent yet
    QHash<QString, QByteArray> m_images;                 // drawn PNGs by path
    QHash<QString, QString> m_imageCaptions;             // image path -> caption
    qint64 m_nextEventId = 1;
    struct Upload {
        QByteArray bytes;
        QByteArray contentType;
        qint64 ownerId = 0;
        QString businessType;
        QString businessId;
        bool isPublic = true;
    };
    QHash<QString, Upload> m_uploads; // by path, "/images/uploads/" and the object name
    Reply uploadReply(const Upload &upload) const;
    api::Json m_orders = api::Json::array();
};

} // namespace porlu::sandbox
