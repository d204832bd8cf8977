/*
 * Asks for the version on a worker thread, which stores the answer under a mutex and then queues
 * the callback on the context's thread.
 */
#include "ui/svnversionquery.h"

namespace brimlow {

TSvnVersionQuery::TSvnVersionQuery(std::string svnProgram, QObject* context,
                                   std::function<void()> answered)
    : SvnProgram(std::move(svnProgram)) {
    Worker = std::thread([this, context, answered = std::move(answered)] {
        TSvnClientVersion client = QuerySvnClientVersion(SvnProgram, &Cancel);
        {
            std::lock_guard lock(Guard);
            Result = std::move(client);
        }
        // The result is stored by now, so the callback finds it through Answer().
        if (!Cancel.Cancelled() && answered) {
            QMetaObject::invokeMethod(context, answered, Qt::QueuedConnection);
        }
    });
}

TSvnVersionQuery::~TSvnVersionQuery() {
    // Cancelled first, or join would wait for a slow client.
    Cancel.Cancel();
    Worker.join();
}

std::optional<TSvnClientVersion> TSvnVersionQuery::Answer() const {
    std::lock_guard lock(Guard);
    return Result;
}

}  // namespace brimlow
