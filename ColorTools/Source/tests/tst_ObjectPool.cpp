/*
 * Checks a memory pool that hands out blocks by size, first with raw blocks and then through the
 * patches and colour values that live in it. Raw blocks are filled with a mark and read back
 * later, so that memory given out twice or overlapping shows up as a changed mark. Each slot also
 * notes heldBytes() at its start and compares at its end, since the pool is shared by the whole
 * process and may already hold memory. Two slots move blocks and objects between threads, where
 * one thread releases what another has taken.
 */
#include "ColorValueTestSupport.h"

#include "CmykColorValue.h"
#include "LabColorValue.h"
#include "MeasuredColorValue.h"
#include "ObjectPool.h"
#include "Patch.h"
#include "SpectralColorValue.h"
#include "XYZColorValue.h"

#include <QPointer>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

using namespace Quvx;
using namespace ColorValueTest;

namespace {

// A plain handle to pool memory. Copying it copies only the pointer, so a block may sit in several
// vectors but must be released once. The size is kept because release() has to be told it.
struct Block {
    unsigned char* data;
    std::size_t size;
    unsigned char mark;
};

// Fills the block to its last byte. The mark is cut to one byte, so 300 becomes 44, and blocks
// taken one after the other get different marks.
Block takeMarked(std::size_t size, unsigned mark)
{
    Block block{static_cast<unsigned char*>(ObjectPool::allocate(size)), size, static_cast<unsigned char>(mark)};
    std::memset(block.data, block.mark, size);
    return block;
}

bool keptItsMark(const Block& block)
{
    for (std::size_t i = 0; i < block.size; ++i) {
        if (block.data[i] != block.mark)
            return false;
    }
    return true;
}

// Every block still holds what was written into it, and is aligned as the heap's blocks.
bool allIntact(const std::vector<Block>& blocks)
{
    for (const Block& block : blocks) {
        if (!keptItsMark(block) || reinterpret_cast<std::uintptr_t>(block.data) % alignof(std::max_align_t) != 0)
            return false;
    }
    return true;
}

// The vector keeps its pointers, which must not be read or released again after this.
void releaseAll(const std::vector<Block>& blocks)
{
    for (const Block& block : blocks)
        ObjectPool::release(block.data, block.size);
}

// One block size slab by slab, the rest kept as one spare per size.
const std::size_t spareAllowance = 16 * ObjectPool::SLAB_SIZE;

// Builds a patch whose content follows from the id, so that a mix-up of memory is noticed. For id
// 275 the name is P275, the fourth CMYK value 275 % 100 = 75 and the second Lab value 275 % 50 =
// 25. Lab has to stay the second of the three measured values, since isMeasuredPatch() fetches it
// by index 1.
Patch* measuredPatch(int id)
{
    auto* patch = new Patch();
    patch->location.sampleId = id;
    patch->location.sampleName = QStringLiteral("P%1").arg(id);
    patch->addTargetColor(new CmykColorValue(QVector<double>{10.0, 20.0, 30.0, double(id % 100)}));
    auto* measured = new MeasuredColorValue(ILLUMINATION_M0, patch);
    measured->addColorValue(new XYZColorValue(0.2, 0.3, 0.4));
    measured->addColorValue(new LabColorValue(50.0, double(id % 50), -10.0));
    measured->addColorValue(new SpectralColorValue(QVector<double>(36, 0.5), KOVA));
    patch->addMeasuredColor(measured);
    return patch;
}

// The order of the conditions matters: each lookup fills its pointer before the next term
// dereferences it, and && stops at the first failure. value() gives 0 for an index that is too
// high, where at() would assert. Comparing doubles exactly is fine for such small whole numbers.
bool isMeasuredPatch(const Patch& patch, int id)
{
    ColorValue* target = nullptr;
    MeasuredColorValue* measured = nullptr;
    ColorValue* lab = nullptr;
    return patch.location.sampleId == id && patch.location.sampleName == QStringLiteral("P%1").arg(id)
        && patch.targetColor(target) && target->coordinates().value(3) == double(id % 100)
        && patch.measuredColor(ILLUMINATION_M0, measured) && measured->colorValueByIndex(1, lab)
        && lab->coordinates().value(1) == double(id % 50) && measured->color().size() == 3;
}

}

class TestObjectPool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useStagedApplication(); }

    void blocksStayApartAndSlabsGoBack_data()
    {
        QTest::addColumn<int>("size");
        // The sizes sit on the edges where the pool changes its behaviour: 56 and 57 fall on two
        // sides of a block size, and the last two rows on two sides of the limit for pooling.
        QTest::newRow("smallest") << 1;
        QTest::newRow("one pointer") << 8;
        QTest::newRow("fills its block") << 56;
        QTest::newRow("one byte into the next") << 57;
        QTest::newRow("largest pooled") << int(ObjectPool::LARGEST_POOLED_SIZE);
        QTest::newRow("first from the heap") << int(ObjectPool::LARGEST_POOLED_SIZE) + 1;
    }

    // Blocks over many slabs, half released and taken again in between.
    void blocksStayApartAndSlabsGoBack()
    {
        QFETCH(int, size);
        const std::size_t before = ObjectPool::heldBytes();
        std::vector<Block> blocks;
        for (unsigned i = 0; i < 4000; ++i)
            blocks.push_back(takeMarked(size, i));
        std::vector<Block> kept;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            // Releases the 2000 blocks with an even index, which leaves gaps in between. The next
            // loop takes 2000 again, so new blocks meet neighbours that are still in use.
            if (i % 2 == 0)
                ObjectPool::release(blocks[i].data, blocks[i].size);
            else
                kept.push_back(blocks[i]);
        }
        for (unsigned i = 0; i < 2000; ++i)
            kept.push_back(takeMarked(size, i + 7));
        QVERIFY(allIntact(kept));
        releaseAll(kept);
        // With a single block size, no more than one slab may stay behind once everything is
        // released.
        QVERIFY(ObjectPool::heldBytes() <= before + ObjectPool::SLAB_SIZE);
    }

    // Threads take blocks of several sizes while others release blocks taken elsewhere.
    void threadsTakeAndReleaseEachOthersBlocks()
    {
        const int threadCount = 6;
        const std::size_t before = ObjectPool::heldBytes();
        std::vector<std::vector<Block>> taken(threadCount);
        const auto take = [](std::vector<Block>& blocks, unsigned seed) {
            // Sizes run from 8 to 207. As 37 and 200 share no factor, every size in that range
            // comes up, in a scattered order: with seed 0 it starts 8, 45, 82.
            for (unsigned i = 0; i < 20000; ++i)
                blocks.push_back(takeMarked(8 + (i * 37 + seed) % 200, i + seed));
        };
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t)
            threads.emplace_back(take, std::ref(taken[t]), unsigned(t));
        for (std::thread& thread : threads)
            thread.join();
        threads.clear();
        for (const std::vector<Block>& blocks : taken)
            QVERIFY(allIntact(blocks));

        std::vector<std::vector<Block>> second(threadCount);
        const auto releaseAndTake = [&](int t) {
            // Thread t releases what thread t + 1 took, and the last one wraps round: thread 5
            // releases the blocks of thread 0. Thus each vector is released exactly once, while
            // other threads are taking blocks.
            releaseAll(taken[(t + 1) % threadCount]);
            take(second[t], unsigned(t + 100));
        };
        for (int t = 0; t < threadCount; ++t)
            threads.emplace_back(releaseAndTake, t);
        for (std::thread& thread : threads)
            thread.join();
        for (const std::vector<Block>& blocks : second) {
            QVERIFY(allIntact(blocks));
            releaseAll(blocks);
        }
        QVERIFY(ObjectPool::heldBytes() <= before + spareAllowance);
    }

    // Values of different sizes deleted through their base class, copies in
    // containers, and patches deleted on another thread than the one that made them.
    void patchesAndValuesGoBackWhole()
    {
        const std::size_t before = ObjectPool::heldBytes();
        QList<Patch*> patches;
        for (int id = 0; id < 3000; ++id)
            patches.append(measuredPatch(id));
        // Without this, the bound at the end would also hold if patches did not use the pool at
        // all.
        QVERIFY(ObjectPool::heldBytes() > before);

        QList<Patch> copies;
        QVector<Patch> inPlace;
        // Copies ids 0, 100, 200 and so on, so that index i in both containers belongs to id i *
        // 100.
        for (int id = 0; id < 3000; id += 100) {
            copies.append(*patches.at(id));
            inPlace.append(*patches.at(id));
        }
        for (int i = 0; i < copies.size(); ++i) {
            QVERIFY(isMeasuredPatch(copies.at(i), i * 100));
            QVERIFY(isMeasuredPatch(inPlace.at(i), i * 100));
        }
        copies.clear();
        inPlace.clear();

        // Takes id 2999 out of the list, which is why the loop over the remaining old patches
        // stops at 2998.
        QObject* asObject = patches.takeLast();
        QPointer<QObject> watched(asObject);
        delete asObject;
        QVERIFY(watched.isNull());
        // mid() copies the first 1500 pointers and leaves the list as it is. This thread does not
        // touch the list before join(), but makes new patches meanwhile, so taking and releasing
        // overlap.
        std::thread remover([&patches] { qDeleteAll(patches.mid(0, 1500)); });
        QList<Patch*> made;
        for (int id = 0; id < 1500; ++id)
            made.append(measuredPatch(id));
        remover.join();
        for (int id = 1500; id < 2999; ++id)
            QVERIFY(isMeasuredPatch(*patches.at(id), id));
        for (int id = 0; id < 1500; ++id)
            QVERIFY(isMeasuredPatch(*made.at(id), id));
        // The first 1500 pointers are still in the list but their patches are gone, so deletion
        // starts behind them.
        qDeleteAll(patches.mid(1500));
        qDeleteAll(made);
        QVERIFY(ObjectPool::heldBytes() <= before + spareAllowance);
    }
};

PALIMOR_TEST_GUILESS_MAIN(TestObjectPool)
#include "tst_ObjectPool.moc"
