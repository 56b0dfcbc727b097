// The demo builder's work files: a record file reads back what was put in
// it whatever mix of appends, rewrites and reads came before, and a sort in
// batches orders records exactly as std::stable_sort does. Both are checked
// against a plain vector over generated sequences of operations.
#include "his/db/demo/DemoStore.h"

#include <gtest/gtest.h>
#include <random>

using namespace his::db::demo::detail;

namespace {

struct Row {
    qint32 key;
    qint32 origin; // its place before sorting: shows whether equals kept their order
    qint64 payload;
};

bool operator==(const Row& a, const Row& b) { return a.key == b.key && a.origin == b.origin && a.payload == b.payload; }

std::vector<Row> contentsOf(const RecordFile<Row>& f)
{
    std::vector<Row> out(size_t(f.size()));
    f.readRange(0, f.size(), out.data());
    return out;
}

} // namespace

TEST(RecordFile, ReadsBackWhatWasPutWhateverTheMixOfOperations)
{
    for (quint32 seed = 1; seed <= 40; ++seed) {
        std::mt19937 gen(seed);
        auto below = [&](int n) { return int(gen() % quint32(n)); };
        const qint64 block = 1 + below(9); // small blocks: the tail, the cache and the file all take part
        RecordFile<Row> file(block);
        std::vector<Row> model;
        for (int step = 0; step < 600; ++step) {
            const int op = below(100);
            if (op < 45 || model.empty()) {
                const Row r{below(1000), qint32(model.size()), qint64(gen())};
                file.push_back(r);
                model.push_back(r);
            } else if (op < 70) {
                const size_t i = size_t(below(int(model.size())));
                model[i].payload = qint64(gen());
                file.set(qint64(i), model[i]);
            } else if (op < 90) {
                const size_t i = size_t(below(int(model.size())));
                ASSERT_EQ(file.get(qint64(i)), model[i]) << "seed " << seed << " step " << step << " record " << i;
            } else if (op < 99) {
                const qint64 first = below(int(model.size()));
                const qint64 n = below(int(model.size() - size_t(first)) + 1);
                std::vector<Row> got(static_cast<size_t>(n));
                file.readRange(first, n, got.data());
                ASSERT_TRUE(std::equal(got.begin(), got.end(), model.begin() + first))
                    << "seed " << seed << " step " << step << " range " << first << "+" << n;
            } else {
                file.clear();
                model.clear();
            }
        }
        ASSERT_EQ(file.size(), qint64(model.size()));
        EXPECT_EQ(contentsOf(file), model) << "seed " << seed;
    }
}

TEST(SortRecords, OrdersAsStableSortAtEveryBatchSize)
{
    const auto less = [](const Row& a, const Row& b) { return a.key < b.key; };
    for (quint32 seed = 1; seed <= 60; ++seed) {
        std::mt19937 gen(seed);
        auto below = [&](int n) { return int(gen() % quint32(n)); };
        const int n = below(400);
        const int keys = 1 + below(seed % 3 == 0 ? 3 : 500); // few keys: many equals to keep in order
        RecordFile<Row> file(1 + below(16));
        std::vector<Row> expected;
        for (int i = 0; i < n; ++i) {
            const Row r{below(keys), i, qint64(gen())};
            file.push_back(r);
            expected.push_back(r);
        }
        std::stable_sort(expected.begin(), expected.end(), less);
        // One record a batch, a few, about a run's worth, and all at once.
        const qint64 batch = std::vector<qint64>{1, 2, 7, 50, 1000}[size_t(seed % 5)];
        SortRecords(file, less, batch);
        ASSERT_EQ(file.size(), qint64(n));
        EXPECT_EQ(contentsOf(file), expected) << "seed " << seed << ", " << n << " rows, batch " << batch;
    }
}

TEST(TextFile, ReadsEachTextBackByItsPlace)
{
    TextFile texts;
    const QString samples[] = {QStringLiteral("Save Charges for Patient: 0000022 - O'NEILL, ROSARIO CORPUZ; Slip C1001P"),
                               QString(), QStringLiteral("SANTO NIÑO"), QString(300, u'x')};
    std::vector<TextFile::Place> places;
    for (int round = 0; round < 50; ++round)
        for (const QString& s : samples)
            places.push_back(texts.append(s));
    for (size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(texts.read(places[i]), samples[i % std::size(samples)].isNull() ? QString() : samples[i % std::size(samples)]);
}
