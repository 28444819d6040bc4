#pragma once
// A message sink for the races of a write's question: it answers each box as the recording sink
// does, after running what the test put in Meanwhile when a question (Yes and No) is asked, once:
// another client's change while the user reads the question.
#include "platform/ui/MessageSink.h"

#include <functional>

namespace qortest {

class MeanwhileSink final : public ui::MessageSink
{
public:
    explicit MeanwhileSink(ui::RecordingMessageSink &ARecord) : record(ARecord) {}
    int show(const ui::MessageRequest &ARequest) override
    {
        if ((ARequest.flags & 0xF) == 4 && Meanwhile) {
            const std::function<void()> change = std::move(Meanwhile);
            Meanwhile = nullptr;
            change();
        }
        return record.show(ARequest);
    }
    std::function<void()> Meanwhile;

private:
    ui::RecordingMessageSink &record;
};

} // namespace qortest
