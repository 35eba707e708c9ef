// The group monitor's messages tab: one keystroke's filter over 300 loaded messages beside a bare substring
// scan of the same texts (budget: at most 2x). Each keystroke of a typed keyword is measured many times in
// turns; the median of the runs, in microseconds.
#include "bench_mode.h"
#include "features/admin/community/group_monitor_views.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace porlu;
using namespace porlu::features::admin;

namespace {

QList<api::GroupMessageDTO> benchMessages()
{
    QList<api::GroupMessageDTO> messages;
    const QString types[] = {u"text"_qs, u"photo"_qs, u"text"_qs, u"system"_qs};
    for (int i = 0; i < 300; ++i) {
        api::GroupMessageDTO message;
        message.groupId = -1001;
        message.userId = 5550000 + i % 17;
        message.telegramMessageId = 9000 + i;
        message.messageType = types[i % 4];
        message.messageText = u"Message %1 about the weekend group buy, shipping and prices"_qs.arg(i);
        messages.append(message);
    }
    return messages;
}

// What a keystroke costs at the least: a case-blind substring test of each text and user id.
int bareScan(const QList<api::GroupMessageDTO> &messages, const QString &keyword)
{
    int found = 0;
    for (const api::GroupMessageDTO &message : messages) {
        if (message.messageText->contains(keyword, Qt::CaseInsensitive)
            || QString::number(*message.userId).contains(keyword))
            ++found;
    }
    return found;
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QList<api::GroupMessageDTO> messages = benchMessages();
    const QString typed = u"shipping"_qs;
    const int kRounds = porlu::bench::sized(200, 1);
    std::vector<double> filtered;
    std::vector<double> bare;
    volatile qsizetype sink = 0;
    for (int run = 0; run < porlu::bench::sized(15, 1); ++run) {
        QElapsedTimer timer;
        timer.start();
        for (int round = 0; round < kRounds; ++round) {
            for (int length = 1; length <= typed.size(); ++length)
                sink = sink + filterGroupMessages(messages, u"All"_qs, typed.left(length)).size();
        }
        filtered.push_back(double(timer.nsecsElapsed()) / 1000.0 / (kRounds * typed.size()));
        timer.restart();
        for (int round = 0; round < kRounds; ++round) {
            for (int length = 1; length <= typed.size(); ++length)
                sink = sink + bareScan(messages, typed.left(length).toLower());
        }
        bare.push_back(double(timer.nsecsElapsed()) / 1000.0 / (kRounds * typed.size()));
    }
    const double ratio = medianOf(filtered) / medianOf(bare);
    std::printf("keystroke over 300 messages: %.1f us, bare scan %.1f us, ratio %.2f (budget 2.00)\n",
                medianOf(filtered), medianOf(bare), ratio);
    return porlu::bench::verdict(ratio <= 2.0);
}
