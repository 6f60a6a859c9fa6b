#include <gtest/gtest.h>

#include <vector>

#include "Platform/NetKit/TableMessages.h"

namespace
{
using namespace NetKit;

Table HostTable()
{
    Table table;
    table.columns = {{"NAT", kColumnNumeric}, {"Game name", kColumnString}, {"IP address", kColumnBinary},
                     {"Pointer", kColumnPointer}};
    TableRow row;
    row.rowID = 7;
    row.cells.resize(4);
    row.cells[0] = TableCell::Number(1.0);
    row.cells[1] = TableCell::Text("Maze race");
    const uint8_t address[16] = {'1', '2', '7', '.', '0', '.', '0', '.', '1'};
    row.cells[2] = TableCell::Binary(address, sizeof(address));
    TableRow sparse;
    sparse.rowID = 9;
    sparse.cells.resize(4);
    sparse.cells[3].empty = false;
    sparse.cells[3].pointer = 0xDEADBEEFu;
    table.rows = {row, sparse};
    return table;
}

bool SameCell(const TableCell& a, const TableCell& b)
{
    return a.empty == b.empty && a.number == b.number && a.text == b.text && a.binary == b.binary &&
           a.pointer == b.pointer;
}

TEST(TableMessages, ATableReadsBackWithItsColumnsRowsAndEmptyCells)
{
    const Table written = HostTable();
    BitStream stream;
    WriteTable(stream, written);
    Table read;
    ASSERT_TRUE(ReadTable(stream, read));
    EXPECT_EQ(stream.GetNumberOfUnreadBits(), 0u);
    ASSERT_EQ(read.columns.size(), 4u);
    EXPECT_EQ(read.columns[1].name, "Game name");
    EXPECT_EQ(read.columns[2].type, kColumnBinary);
    ASSERT_EQ(read.rows.size(), 2u);
    for (size_t r = 0; r < 2; ++r)
    {
        EXPECT_EQ(read.rows[r].rowID, written.rows[r].rowID);
        ASSERT_EQ(read.rows[r].cells.size(), 4u);
        for (size_t c = 0; c < 4; ++c)
            EXPECT_TRUE(SameCell(read.rows[r].cells[c], written.rows[r].cells[c])) << r << " " << c;
    }
}

TEST(TableMessages, AnEmptyTableIsTwoZeroCounts)
{
    const uint8_t bytes[8] = {};
    BitStream stream(bytes, sizeof(bytes));
    Table table;
    ASSERT_TRUE(ReadTable(stream, table));
    EXPECT_TRUE(table.columns.empty());
    EXPECT_TRUE(table.rows.empty());
    BitStream written;
    WriteTable(written, table);
    EXPECT_EQ(std::vector<uint8_t>(written.GetData(), written.GetData() + written.GetNumberOfBytesUsed()),
              std::vector<uint8_t>(bytes, bytes + sizeof(bytes)));
}

// A table of one numeric column "" and one row (ID 5) whose one cell names the column index.
std::vector<uint8_t> OneCellTable(uint32_t columnIndex)
{
    BitStream stream;
    stream.WriteUInt32(1);
    Table named;
    named.columns = {{"", kColumnNumeric}};
    BitStream column;
    WriteTable(column, named);
    // The column's name and type, without the counts around them.
    column.IgnoreBits(32);
    stream.WriteFrom(column, column.GetNumberOfBitsUsed() - 64);
    stream.WriteUInt32(1);
    stream.WriteUInt32(5);
    stream.WriteUInt32(1);
    stream.WriteUInt32(columnIndex);
    stream.WriteBit(false);
    stream.WriteDouble(2.5);
    return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

TEST(TableMessages, ACellOfAColumnThatDoesNotExistRefusesTheWholeTable)
{
    std::vector<uint8_t> good = OneCellTable(0);
    BitStream in(good.data(), good.size());
    Table table;
    ASSERT_TRUE(ReadTable(in, table));
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].cells[0].number, 2.5);

    std::vector<uint8_t> bad = OneCellTable(1);
    BitStream damaged(bad.data(), bad.size());
    EXPECT_FALSE(ReadTable(damaged, table));
    EXPECT_TRUE(table.columns.empty());
    EXPECT_TRUE(table.rows.empty());
}

// Counts and lengths beyond the limits or the bits left.
TEST(TableMessages, CountsAndLengthsBeyondTheirLimitsOrTheBitsLeftAreRefused)
{
    const Table written = HostTable();
    BitStream full;
    WriteTable(full, written);
    const std::vector<uint8_t> bytes(full.GetData(), full.GetData() + full.GetNumberOfBytesUsed());
    Table table;
    // Every shorter start of the table is refused.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        BitStream cut(bytes.data(), length);
        EXPECT_FALSE(ReadTable(cut, table)) << length;
    }
    const uint32_t counts[] = {kMaxTableColumns + 1, 0xFFFFFFFFu};
    for (const uint32_t count : counts)
    {
        BitStream stream;
        stream.WriteUInt32(count);
        for (int i = 0; i < 2000; ++i)
            stream.WriteUInt32(0);
        EXPECT_FALSE(ReadTable(stream, table)) << count;
    }
    BitStream rows;
    rows.WriteUInt32(0);
    rows.WriteUInt32(kMaxTableRows + 1);
    for (uint32_t i = 0; i < 2 * (kMaxTableRows + 1); ++i)
        rows.WriteUInt32(0);
    EXPECT_FALSE(ReadTable(rows, table));
}

// A table of one binary column and one row whose cell gives the length and holds the bytes.
BitStream OneBinaryCellTable(uint32_t length, size_t byteCount)
{
    Table columns;
    columns.columns = {{"IP address", kColumnBinary}};
    BitStream stream;
    WriteTable(stream, columns);
    // Past the row count of 0 written above: the rows are written here.
    BitStream table;
    stream.ResetReadPointer();
    table.WriteFrom(stream, stream.GetNumberOfBitsUsed() - 32);
    table.WriteUInt32(1);
    table.WriteUInt32(3);
    table.WriteUInt32(1);
    table.WriteUInt32(0);
    table.WriteBit(false);
    table.WriteUInt32(length);
    table.AlignWriteToByteBoundary();
    for (size_t i = 0; i < byteCount; ++i)
        table.WriteUInt8(static_cast<uint8_t>(i));
    return table;
}

TEST(TableMessages, ABinaryCellLongerThanTheLimitOrItsBytesIsRefused)
{
    Table table;
    BitStream whole = OneBinaryCellTable(4, 4);
    ASSERT_TRUE(ReadTable(whole, table));
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0].cells[0].binary, (NetBytes{0, 1, 2, 3}));
    BitStream shortBytes = OneBinaryCellTable(5, 4);
    EXPECT_FALSE(ReadTable(shortBytes, table));
    BitStream overLimit = OneBinaryCellTable(kMaxTableBinaryLength + 1, 16);
    EXPECT_FALSE(ReadTable(overLimit, table));
    EXPECT_TRUE(table.rows.empty());
}

TEST(TableMessages, UpdatesQueriesAndRemovalsReadBack)
{
    TableRowUpdate update;
    update.table = "MazeRace";
    update.rowID = 12;
    update.cells = {{"NAT", kColumnNumeric, TableCell::Number(0.0)},
                    {"Game name", kColumnString, TableCell::Text("Hall")},
                    {"Comment", kColumnString, TableCell()}};
    BitStream stream;
    ASSERT_TRUE(WriteRowUpdate(stream, update));
    EXPECT_EQ(stream.GetData()[0], kMessageTableUpdateRow);
    EXPECT_EQ(stream.GetData()[1], 2);
    TableRowUpdate read;
    ASSERT_TRUE(ReadRowUpdate(stream, read));
    EXPECT_EQ(read.table, "MazeRace");
    EXPECT_EQ(read.mode, 1);
    EXPECT_EQ(read.rowID, std::optional<uint32_t>(12));
    ASSERT_EQ(read.cells.size(), 3u);
    EXPECT_EQ(read.cells[1].column, "Game name");
    EXPECT_EQ(read.cells[1].cell.text, "Hall");
    EXPECT_TRUE(read.cells[2].cell.empty);

    BitStream query;
    ASSERT_TRUE(WriteTableQuery(query, "MazeRace"));
    NetString table;
    ASSERT_TRUE(ReadTableQuery(query, table));
    EXPECT_EQ(table, "MazeRace");

    BitStream removal;
    ASSERT_TRUE(WriteRowRemoval(removal, "MazeRace", 12));
    uint32_t rowID = 0;
    ASSERT_TRUE(ReadRowRemoval(removal, table, rowID));
    EXPECT_EQ(rowID, 12u);

    // A table name of 32 bytes or more cannot travel.
    BitStream refused;
    EXPECT_FALSE(WriteTableQuery(refused, "0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(WriteRowRemoval(refused, nullptr, 1));
    EXPECT_EQ(refused.GetNumberOfBitsUsed(), 0u);
}
}
