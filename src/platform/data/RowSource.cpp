/*
 * Hands out rows a page at a time. RowSetSource pages a set already in memory, StartingWith serves
 * a page already read before the rest of another source, and Reshaped runs a function over each
 * page. ReadToEnd gathers what a source has left into one set. Each wrapper owns the source it
 * wraps and takes atEnd from it.
 */
#include "platform/data/RowSource.h"

#include <algorithm>

namespace platform {

RowSet RowSetSource::next(int count)
{
    RowSet page(m_rows.columns());
    // A negative count reads as 0. With 10 rows, m_next at 8 and a count of 5, end is 10 and the
    // page holds two rows.
    const int end = std::min(m_rows.rowCount(), m_next + std::max(count, 0));
    page.reserve(size_t(end - m_next));
    for (; m_next < end; ++m_next)
        page.appendRow(std::move(m_rows.rows()[size_t(m_next)]));
    return page;
}

namespace {

class ReshapedSource final : public RowSource {
public:
    ReshapedSource(std::unique_ptr<RowSource> source, std::function<void(RowSet&)> shape)
        : m_source(std::move(source)), m_shape(std::move(shape))
    {
    }
    RowSet next(int count) override
    {
        RowSet page = m_source->next(count);
        m_shape(page);
        return page;
    }
    bool atEnd() const override { return m_source->atEnd(); }

private:
    std::unique_ptr<RowSource> m_source;
    std::function<void(RowSet&)> m_shape;
};

class StartedSource final : public RowSource {
public:
    StartedSource(RowSet first, std::unique_ptr<RowSource> rest) : m_first(std::move(first)), m_rest(std::move(rest)) {}
    RowSet next(int count) override
    {
        // While the first page lasts, a count larger than what it has left still returns only its
        // rows for that call.
        if (!m_first.atEnd())
            return m_first.next(count);
        return m_rest->next(count);
    }
    bool atEnd() const override { return m_first.atEnd() && m_rest->atEnd(); }

private:
    RowSetSource m_first;
    std::unique_ptr<RowSource> m_rest;
};

} // namespace

std::unique_ptr<RowSource> StartingWith(RowSet first, std::unique_ptr<RowSource> rest)
{
    return std::make_unique<StartedSource>(std::move(first), std::move(rest));
}

std::unique_ptr<RowSource> Reshaped(std::unique_ptr<RowSource> source, std::function<void(RowSet&)> shape)
{
    return std::make_unique<ReshapedSource>(std::move(source), std::move(shape));
}

RowSet ReadToEnd(RowSource& source)
{
    constexpr int kPage = 4096;
    // The first page is read before atEnd is asked, so even an empty source gives a set with its
    // columns.
    RowSet all = source.next(kPage);
    while (!source.atEnd()) {
        RowSet page = source.next(kPage);
        for (auto& row : page.rows())
            all.appendRow(std::move(row));
    }
    return all;
}

} // namespace platform
