#include "reports/engine/core/ParallelPdf.h"

#include "platform/core/QorError.h"
#include "reports/engine/core/OwnPdf.h"
#include "reports/engine/core/PagedOutput.h"
#include "reports/engine/core/PdfMerge.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QThread>

#include <malloc.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace rpt {

namespace {

void ConfigurePdfWriter(QPdfWriter &writer, const PdfSettings &settings)
{
    writer.setResolution(settings.resolution);
    writer.setCreator(settings.creator);
    writer.setTitle(settings.title);
}

// Qt's PDF writer compresses every page through two buffers of 16 MiB, taken and let go again
// for the page. Above the allocator's mapping threshold each is mapped and unmapped for the
// page, and every unmapping (as every heap trimmed in its wake) stops all the process's
// threads to flush their address translations: with seven threads drawing, more processor
// time went there than into the drawing. Served from the heap up to the largest size the
// allocator allows, and the heap not given back below 128 MiB, the next page takes the same
// memory; only the pages a buffer touches are ever resident.
void KeepPageBuffersInTheHeap()
{
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    });
}

} // namespace

struct ParallelPdf::Shared
{
    struct PageJob
    {
        int index = 0;
        const PreparedPage *borrowed = nullptr;
        PreparedPage owned;

        const PreparedPage &Page() const { return borrowed ? *borrowed : owned; }
    };

    PdfSettings settings;
    QString failed;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<PageJob> queue;   // pages handed over and not yet taken by a drawing thread
    // Pages drawn, given back to be let go by the thread that made them: freed by another thread,
    // their memory would make every thread wait on the allocator's lock of the laying-out one.
    std::vector<PageJob> drawn;
    size_t capacity = 0;
    bool closed = false;         // no more pages come
    bool stopped = false;        // given up
    std::exception_ptr error;    // the first page that failed
    int handedOver = 0;

    // Two a thread, written by that thread only until it is joined: the pages our writer drew,
    // and the ones it left to Qt's writer.
    std::vector<PdfPart> parts;
    std::vector<std::thread> threads;
    // The pages the thread started last has taken: its first pages load the fonts and lay out
    // the texts every page repeats, and are no measure of how fast it draws.
    int takenByNewest = 0;
    static constexpr int WarmPages = 8;
    bool ended = false;

    // A drawing thread more, while the machine has one to give. Called with the mutex held.
    void StartThread()
    {
        const size_t thread = threads.size();
        threads.emplace_back([this, thread] { Draw(thread); });
        takenByNewest = 0;
    }

    void Push(PageJob &&job)
    {
        std::vector<PageJob> done;
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return queue.size() < capacity || error || stopped; });
        if (error)
            std::rethrow_exception(error);
        job.index = handedOver++;
        queue.push_back(std::move(job));
        // The threads drawing fall behind the layout (more than two pages wait for each): one
        // more joins them. Where the layout is the slower, the pages go to as few threads as keep
        // up with it: each thread more loads the fonts again and writes a part more to merge, and
        // the threads that share a core each draw slower.
        if (queue.size() > 2 * threads.size() && takenByNewest >= WarmPages && 2 * threads.size() < parts.size())
            StartThread();
        done.swap(drawn);
        changed.notify_all();
        lock.unlock();
    }

    void GiveBack(PageJob &&job)
    {
        std::lock_guard lock(mutex);
        drawn.push_back(std::move(job));
    }

    std::optional<PageJob> Take(size_t thread)
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !queue.empty() || closed || stopped || error; });
        if (stopped || error || queue.empty())
            return std::nullopt;
        if (thread + 1 == threads.size())
            ++takenByNewest;
        PageJob job = std::move(queue.front());
        queue.pop_front();
        changed.notify_all();
        return job;
    }

    bool GivenUp()
    {
        std::lock_guard lock(mutex);
        return stopped || error;
    }

    void Fail(std::exception_ptr e)
    {
        std::lock_guard lock(mutex);
        if (!error)
            error = std::move(e);
        changed.notify_all();
    }

    // One drawing thread: the pages it takes go into a PDF of its own, made when it gets its
    // first page; a page our writer refuses goes into one of Qt's writer, made when one comes.
    void Draw(size_t thread)
    {
        PdfPart &own = parts[2 * thread], &byQt = parts[2 * thread + 1];
        QBuffer buffer(&byQt.bytes);
        buffer.open(QIODevice::WriteOnly);
        std::optional<OwnPdf> writer;
        std::optional<QPdfWriter> qtWriter;
        std::optional<PagedOutput> qtOutput;
        try {
            while (std::optional<PageJob> job = Take(thread)) {
                if (!writer)
                    writer.emplace(settings.title, settings.creator, settings.resolution);
                if (writer->Add(job->Page())) {
                    own.pages.push_back(job->index);
                } else {
                    if (!qtWriter) {
                        qtWriter.emplace(&buffer);
                        ConfigurePdfWriter(*qtWriter, settings);
                        qtOutput.emplace(*qtWriter, failed, failed, QString());
                    }
                    qtOutput->Add(job->Page());
                    byQt.pages.push_back(job->index);
                }
                GiveBack(std::move(*job));
            }
            if (!GivenUp()) {
                if (writer && !own.pages.empty())
                    own.bytes = writer->Finish();
                if (qtOutput)
                    qtOutput->Finish();
            }
        } catch (...) {
            Fail(std::current_exception());
        }
        if (qtOutput)
            qtOutput->Abort();
    }

    void End(bool giveUp)
    {
        {
            std::lock_guard lock(mutex);
            (giveUp ? stopped : closed) = true;
            changed.notify_all();
        }
        for (std::thread &t : threads)
            t.join();
        threads.clear();
        drawn.clear();
        queue.clear();
        ended = true;
    }
};

ParallelPdf::ParallelPdf(PdfSettings settings, QString failed) : d(std::make_unique<Shared>())
{
    d->settings = std::move(settings);
    d->failed = std::move(failed);
    KeepPageBuffersInTheHeap();
    const int threads = DrawingThreads();
    d->capacity = size_t(2 * threads);
    d->parts.resize(2 * size_t(threads));
    std::lock_guard lock(d->mutex);
    d->StartThread();
}

ParallelPdf::~ParallelPdf()
{
    Abort();
}

int ParallelPdf::DrawingThreads()
{
    // One processor stays with the thread that lays the pages out, which now keeps ahead of the
    // drawing; each thread more is one part more to merge at the end, so at most seven.
    if (DrawingThreadsLimit > 0)
        return DrawingThreadsLimit;
    return std::clamp(QThread::idealThreadCount() - 1, 1, 7);
}

void ParallelPdf::Add(PreparedPage &&page)
{
    Shared::PageJob job;
    job.owned = std::move(page);
    d->Push(std::move(job));
}

void ParallelPdf::Add(const PreparedPage &page)
{
    Shared::PageJob job;
    job.borrowed = &page;
    d->Push(std::move(job));
}

void ParallelPdf::Finish(QIODevice &out)
{
    d->End(false);
    if (d->error)
        std::rethrow_exception(d->error);
    std::vector<PdfPart> drawn;
    for (PdfPart &part : d->parts)
        if (!part.pages.empty())
            drawn.push_back(std::move(part));
    d->parts.clear();
    if (drawn.empty()) {
        QPdfWriter writer(&out);
        ConfigurePdfWriter(writer, d->settings);
        if (d->settings.blankPage.isValid())
            writer.setPageLayout(d->settings.blankPage);
        PagedOutput(writer, d->failed, d->failed, QString()).Finish();
    } else if (drawn.size() == 1) {
        // One thread drew every page, in order: its file is the whole file.
        if (out.write(drawn.front().bytes) != drawn.front().bytes.size())
            throw qor::Error(d->failed);
    } else {
        MergePdfParts(drawn, out);
    }
}

void ParallelPdf::Abort() noexcept
{
    if (!d->ended)
        d->End(true);
}

} // namespace rpt
