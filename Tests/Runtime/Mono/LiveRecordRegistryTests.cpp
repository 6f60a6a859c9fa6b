/*
 * Checks the process-wide registry that tells whether an address lies inside a record currently
 * registered as live. Records are registered by start address and size, may be held more than
 * once, and can also be offered for a single claim without being live. Since the registry outlives
 * each test, the tests give up what they register.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Runtime/Mono/Marshalling/LiveRecordRegistry.h"

namespace
{
struct Record
{
    // Two arrays give the tests addresses well inside the record, beyond its first member.
    int first[4];
    int second[4];
};

TEST(LiveRecordRegistry, AnAddressIsLiveInsideARegisteredRecordUntilItIsUnregistered)
{
    Record records[2] = {};
    RegisterLiveRecord(&records[0], sizeof(Record));
    struct Case
    {
        const void* address;
        bool live;
    };
    // A char pointer, so that the steps below count bytes and not whole records.
    const char* const start = reinterpret_cast<const char*>(&records[0]);
    // The range includes its start and excludes its end. With a 4-byte int a record has 32 bytes:
    // offset 31 is live, offset 32 is already records[1], and offset -1 lies before the record.
    for (const Case& c : {Case{&records[0], true}, Case{&records[0].second[2], true}, Case{start + sizeof(Record) - 1, true},
                          Case{&records[1], false}, Case{start - 1, false}, Case{nullptr, false}})
        EXPECT_EQ(IsLiveRecordAddress(c.address), c.live) << c.address;

    RegisterLiveRecord(&records[1], sizeof(Record));
    EXPECT_TRUE(IsLiveRecordAddress(&records[1].first[1]));
    // The two records touch, so this also shows that removing one leaves its neighbour live.
    UnregisterLiveRecord(&records[0]);
    EXPECT_FALSE(IsLiveRecordAddress(&records[0].second[0])) << "a freed record is no longer live";
    EXPECT_TRUE(IsLiveRecordAddress(&records[1]));
    UnregisterLiveRecord(&records[1]);
    EXPECT_FALSE(IsLiveRecordAddress(&records[1]));
}

TEST(LiveRecordRegistry, ARecordOfNoStatedSizeIsLiveAtItsOwnAddressOnly)
{
    Record record = {};
    // With size 0 no range is known, so just the exact start address matches.
    RegisterLiveRecord(&record, 0);
    EXPECT_TRUE(IsLiveRecordAddress(&record));
    EXPECT_FALSE(IsLiveRecordAddress(&record.first[1]));
    UnregisterLiveRecord(&record);
}

TEST(LiveRecordRegistry, ARecordHeldTwiceStaysLiveUntilBothHoldsAreGivenUp)
{
    Record record = {};
    RegisterLiveRecord(&record, sizeof(Record));
    RegisterLiveRecord(&record, sizeof(Record));
    // Returns whether a hold was found, not whether the record has ceased to be live: one hold
    // remains here.
    EXPECT_TRUE(UnregisterLiveRecord(&record));
    EXPECT_TRUE(IsLiveRecordAddress(&record.second[1])) << "the other holder still has it";
    EXPECT_TRUE(UnregisterLiveRecord(&record));
    EXPECT_FALSE(IsLiveRecordAddress(&record));
    EXPECT_FALSE(UnregisterLiveRecord(&record)) << "no hold is left to give up";
    EXPECT_FALSE(UnregisterLiveRecord(&record.second[0])) << "an address inside a record starts none";
}

TEST(LiveRecordRegistry, AnOfferedRecordIsClaimedOnceAndIsNoLiveRecordUntilThen)
{
    Record record = {};
    // An offer is kept apart from the live records. Neither the offer nor the failed claim inside
    // the record uses it up; the first claim of the exact address does.
    OfferLiveRecord(&record);
    EXPECT_FALSE(IsLiveRecordAddress(&record));
    EXPECT_FALSE(ClaimOfferedRecord(&record.first[1])) << "only the offered address";
    EXPECT_TRUE(ClaimOfferedRecord(&record));
    EXPECT_FALSE(ClaimOfferedRecord(&record)) << "an offer is claimed once";
}

TEST(LiveRecordRegistry, ThreadsRegisterAndUnregisterTheirOwnRecords)
{
    std::vector<Record> records(64);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&records, t] {
            // Thread t takes the records t, t + 4, t + 8 and so on, 16 each. No record is shared,
            // so its own check has a certain answer while the other threads change the registry
            // around it.
            for (int round = 0; round < 200; ++round)
                for (size_t i = t; i < records.size(); i += 4)
                {
                    RegisterLiveRecord(&records[i], sizeof(Record));
                    EXPECT_TRUE(IsLiveRecordAddress(&records[i].second[3]));
                    UnregisterLiveRecord(&records[i]);
                }
        });
    for (std::thread& thread : threads)
        thread.join();
    // Every registration was paired with a removal, so a record still live here would mean that an
    // update was lost between threads.
    for (const Record& record : records)
        EXPECT_FALSE(IsLiveRecordAddress(&record));
}
}
