#pragma once

#include <cstdint>
#include <optional>

#include "Platform/NetKit/BitStream.h"
#include "Platform/NetKit/NetKitTypes.h"

// The messages of the kit's lightweight table service: a server keeps tables of rows, clients
// update and remove rows and query whole tables. Texts travel in the string compressor's form
// with the limits below; counts, row IDs and lengths as big-endian 32-bit values unless said.
//
//   75 query:  version (3 bytes), table (text, 32), password bit [password (text, 32)], column
//              count (1 byte) [names (text, 256)], filter count (1 byte), row-ID count (1 byte)
//              [row IDs]
//   76 update: version, table, password bit [password], update mode (1 byte), row-ID bit [row
//              ID], cell count (1 byte), per cell: column (text, 64), type (1 byte), the cell
//   77 remove: table, password bit [password], row ID
//   78 result: the table: column count, per column its name (text, 32) and type (1 byte); row
//              count, per row its ID, cell count and per cell its column index and the cell
//   a cell:    empty bit, then unless empty: numeric 64-bit double; string (text, 65535); binary
//              length, then the bytes from the next byte boundary; pointer 32 bits
namespace NetKit
{
enum TableColumnType : uint8_t
{
    kColumnNumeric = 0,
    kColumnString = 1,
    kColumnBinary = 2,
    kColumnPointer = 3
};

struct TableCell
{
    bool empty = true;
    double number = 0.0;
    NetString text;
    NetBytes binary;
    uint32_t pointer = 0;

    static TableCell Number(double value);
    static TableCell Text(const char* value);
    static TableCell Binary(const uint8_t* data, size_t length);
};

struct TableCellUpdate
{
    NetString column;
    TableColumnType type = kColumnNumeric;
    TableCell cell;
};

struct TableColumn
{
    NetString name;
    TableColumnType type = kColumnNumeric;
};

// A row holds one cell per column, the ones its message did not name empty.
struct TableRow
{
    uint32_t rowID = 0;
    NetVector<TableCell> cells;
};

struct Table
{
    NetVector<TableColumn> columns;
    NetVector<TableRow> rows;
};

struct TableRowUpdate
{
    NetString table;
    uint8_t mode = 1;
    std::optional<uint32_t> rowID;
    NetVector<TableCellUpdate> cells;
};

// The most a table read takes: beyond them the whole table is refused.
inline constexpr uint32_t kMaxTableColumns = 10000;
inline constexpr uint32_t kMaxTableRows = 100000;
inline constexpr uint32_t kMaxTableBinaryLength = 10000000;
inline constexpr uint8_t kMaxCellUpdates = 255;
inline constexpr uint32_t kTableNameLimit = 32;
inline constexpr uint32_t kTablePasswordLimit = 32;
inline constexpr uint32_t kColumnNameLimit = 64;
inline constexpr uint32_t kTableColumnNameLimit = 32;
inline constexpr uint32_t kCellTextLimit = 65535;
inline constexpr uint8_t kTableProtocolVersion[3] = {2, 0, 0};

// Each writes the whole message with its ID; queries and removals carry no password. False,
// nothing written, for a table name that cannot travel or too many cells.
bool WriteTableQuery(BitStream& out, const char* table);
bool WriteRowUpdate(BitStream& out, const TableRowUpdate& update);
bool WriteRowRemoval(BitStream& out, const char* table, uint32_t rowID);
void WriteTable(BitStream& out, const Table& table);

// Each reads its message from the ID on; false for a damaged message, the result then
// unspecified.
bool ReadTableQuery(BitStream& in, NetString& table);
bool ReadRowUpdate(BitStream& in, TableRowUpdate& update);
bool ReadRowRemoval(BitStream& in, NetString& table, uint32_t& rowID);
// Reads the table that follows the ID of 78 (the read position after the ID). Every count and
// length is checked against the bits left and the limits above, every column index against the
// column count; false, table empty, when any is wrong.
bool ReadTable(BitStream& in, Table& table);
}
