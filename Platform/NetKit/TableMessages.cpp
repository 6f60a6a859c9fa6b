/*
 * Converts the table service's messages to and from bits. Writers put out the fields in the order
 * in which the matching reader takes them, so a change on one side needs the same change on the
 * other. Readers stop at the first field that fails. WriteCell and ReadCell carry the values for
 * both row updates and whole tables; a cell does not record its own type, so the type of its
 * column or update picks the field used.
 */
#include "Platform/NetKit/TableMessages.h"

#include <cstring>

#include "Platform/NetKit/StringCompressor.h"

namespace NetKit
{
namespace
{
// A text of exactly limit bytes is refused, as the encoder would cut it: for limit 32, 31 bytes is
// the longest.
bool TextTravels(const char* text, uint32_t limit)
{
    return text != nullptr && std::strlen(text) < limit;
}

// The text must not be null. Where no TextTravels check comes first, as for string cells and the
// column names in WriteTable, a longer text is cut to at most limit - 1 bytes.
void WriteText(BitStream& out, const char* text, uint32_t limit)
{
    StringCompressor::Get().EncodeString(text, std::strlen(text), limit, out);
}

bool ReadText(BitStream& in, uint32_t limit, NetString& text)
{
    return StringCompressor::Get().DecodeString(in, limit, text);
}

void WriteVersion(BitStream& out)
{
    out.WriteBytes(kTableProtocolVersion, sizeof(kTableProtocolVersion));
}

bool ReadVersion(BitStream& in)
{
    uint8_t version[sizeof(kTableProtocolVersion)];
    return in.ReadBytes(version, sizeof(version));
}

// The password bit, and the password when it is set.
bool ReadPassword(BitStream& in)
{
    bool hasPassword = false;
    NetString password;
    // The text follows only a set bit; decoding it moves the read position on to the next field.
    return in.ReadBit(hasPassword) && (!hasPassword || ReadText(in, kTablePasswordLimit, password));
}

void WriteCell(BitStream& out, TableColumnType type, const TableCell& cell)
{
    out.WriteBit(cell.empty);
    if (cell.empty)
        return;
    switch (type)
    {
    case kColumnNumeric:
        out.WriteDouble(cell.number);
        break;
    case kColumnString:
        WriteText(out, cell.text.c_str(), kCellTextLimit);
        break;
    case kColumnBinary:
        out.WriteUInt32(static_cast<uint32_t>(cell.binary.size()));
        // The length goes before the padding. ReadCell aligns at the same point; otherwise the
        // bytes would be read shifted.
        out.AlignWriteToByteBoundary();
        out.WriteBytes(cell.binary.data(), cell.binary.size());
        break;
    case kColumnPointer:
        out.WriteUInt32(cell.pointer);
        break;
    }
}

bool ReadCell(BitStream& in, TableColumnType type, TableCell& cell)
{
    // Clears what an earlier read left, so a column named twice in a row ends up with just its
    // last cell.
    cell = TableCell();
    if (!in.ReadBit(cell.empty))
        return false;
    if (cell.empty)
        return true;
    switch (type)
    {
    case kColumnNumeric:
        return in.ReadDouble(cell.number);
    case kColumnString:
        return ReadText(in, kCellTextLimit, cell.text);
    case kColumnBinary:
    {
        uint32_t length = 0;
        if (!in.ReadUInt32(length) || length > kMaxTableBinaryLength)
            return false;
        in.AlignReadToByteBoundary();
        // Checked after the alignment, so the skipped bits do not count, and before the resize, so
        // a length the stream cannot back allocates nothing.
        if (uint64_t(length) * 8 > in.GetNumberOfUnreadBits())
            return false;
        cell.binary.resize(length);
        return in.ReadBytes(cell.binary.data(), length);
    }
    case kColumnPointer:
        return in.ReadUInt32(cell.pointer);
    }
    return false;
}

bool IsColumnType(uint8_t type)
{
    // Relies on the types being numbered 0 to 3 without gaps, with kColumnPointer the highest.
    return type <= kColumnPointer;
}

bool ReadTableRows(BitStream& in, Table& table)
{
    uint32_t columnCount = 0;
    // A column takes at least 9 bits: its name's length form and its type.
    if (!in.ReadUInt32(columnCount) || columnCount > kMaxTableColumns ||
        uint64_t(columnCount) * 9 > in.GetNumberOfUnreadBits())
        return false;
    // Memory is taken only after the check above: 100 columns need at least 900 unread bits.
    table.columns.resize(columnCount);
    for (TableColumn& column : table.columns)
    {
        uint8_t type = 0;
        if (!ReadText(in, kTableColumnNameLimit, column.name) || !in.ReadUInt8(type) || !IsColumnType(type))
            return false;
        column.type = static_cast<TableColumnType>(type);
    }
    uint32_t rowCount = 0;
    // A row takes at least its ID and its cell count.
    if (!in.ReadUInt32(rowCount) || rowCount > kMaxTableRows || uint64_t(rowCount) * 64 > in.GetNumberOfUnreadBits())
        return false;
    table.rows.resize(rowCount);
    for (TableRow& row : table.rows)
    {
        uint32_t cellCount = 0;
        // A cell takes at least its column index and its empty bit.
        if (!in.ReadUInt32(row.rowID) || !in.ReadUInt32(cellCount) || cellCount > columnCount ||
            uint64_t(cellCount) * 33 > in.GetNumberOfUnreadBits())
            return false;
        // Sized by columns, not by the cells sent, because cells are placed by column index: with
        // 3 columns and one cell for index 2, cells 0 and 1 stay empty.
        row.cells.resize(columnCount);
        for (uint32_t i = 0; i < cellCount; ++i)
        {
            uint32_t column = 0;
            // The index is checked before it selects the type and the cell.
            if (!in.ReadUInt32(column) || column >= columnCount || !ReadCell(in, table.columns[column].type, row.cells[column]))
                return false;
        }
    }
    return true;
}
}

TableCell TableCell::Number(double value)
{
    TableCell cell;
    cell.empty = false;
    cell.number = value;
    return cell;
}

TableCell TableCell::Text(const char* value)
{
    TableCell cell;
    cell.empty = false;
    cell.text = value;
    return cell;
}

TableCell TableCell::Binary(const uint8_t* data, size_t length)
{
    TableCell cell;
    cell.empty = false;
    cell.binary.assign(data, data + length);
    return cell;
}

bool WriteTableQuery(BitStream& out, const char* table)
{
    if (!TextTravels(table, kTableNameLimit))
        return false;
    out.WriteUInt8(kMessageTableQuery);
    WriteVersion(out);
    WriteText(out, table, kTableNameLimit);
    out.WriteBit(false);
    out.WriteUInt8(0); // columns
    out.WriteUInt8(0); // filters
    out.WriteUInt8(0); // row IDs
    return true;
}

bool WriteRowUpdate(BitStream& out, const TableRowUpdate& update)
{
    // The cell count travels in one byte, hence the limit of 255.
    if (!TextTravels(update.table.c_str(), kTableNameLimit) || update.cells.size() > kMaxCellUpdates)
        return false;
    // Names are checked in a loop of their own, so a bad one in the last cell still leaves the
    // stream untouched.
    for (const TableCellUpdate& cell : update.cells)
    {
        if (!TextTravels(cell.column.c_str(), kColumnNameLimit))
            return false;
    }
    out.WriteUInt8(kMessageTableUpdateRow);
    WriteVersion(out);
    WriteText(out, update.table.c_str(), kTableNameLimit);
    out.WriteBit(false);
    out.WriteUInt8(update.mode);
    out.WriteBit(update.rowID.has_value());
    if (update.rowID.has_value())
        out.WriteUInt32(*update.rowID);
    out.WriteUInt8(static_cast<uint8_t>(update.cells.size()));
    for (const TableCellUpdate& cell : update.cells)
    {
        WriteText(out, cell.column.c_str(), kColumnNameLimit);
        out.WriteUInt8(cell.type);
        WriteCell(out, cell.type, cell.cell);
    }
    return true;
}

bool WriteRowRemoval(BitStream& out, const char* table, uint32_t rowID)
{
    if (!TextTravels(table, kTableNameLimit))
        return false;
    // Unlike the query and the update, this message carries no version, and ReadRowRemoval expects
    // none.
    out.WriteUInt8(kMessageTableRemoveRow);
    WriteText(out, table, kTableNameLimit);
    out.WriteBit(false);
    out.WriteUInt32(rowID);
    return true;
}

void WriteTable(BitStream& out, const Table& table)
{
    // No message ID goes out first: the output begins with the column count, where ReadTable
    // starts reading.
    out.WriteUInt32(static_cast<uint32_t>(table.columns.size()));
    for (const TableColumn& column : table.columns)
    {
        WriteText(out, column.name.c_str(), kTableColumnNameLimit);
        out.WriteUInt8(column.type);
    }
    out.WriteUInt32(static_cast<uint32_t>(table.rows.size()));
    for (const TableRow& row : table.rows)
    {
        out.WriteUInt32(row.rowID);
        uint32_t cellCount = 0;
        // The count precedes the cells, so they are counted first. Both loops must skip the same
        // cells, empty ones and those beyond the last column, or the reader loses its place: for
        // the cells 5, empty, 7 the count is 2 and the indexes are 0 and 2.
        for (size_t i = 0; i < row.cells.size() && i < table.columns.size(); ++i)
            cellCount += row.cells[i].empty ? 0 : 1;
        out.WriteUInt32(cellCount);
        for (size_t i = 0; i < row.cells.size() && i < table.columns.size(); ++i)
        {
            if (row.cells[i].empty)
                continue;
            out.WriteUInt32(static_cast<uint32_t>(i));
            WriteCell(out, table.columns[i].type, row.cells[i]);
        }
    }
}

bool ReadTableQuery(BitStream& in, NetString& table)
{
    uint8_t id = 0;
    uint8_t count = 0;
    if (!in.ReadUInt8(id) || id != kMessageTableQuery || !ReadVersion(in) || !ReadText(in, kTableNameLimit, table) ||
        !ReadPassword(in) || !in.ReadUInt8(count))
        return false;
    NetString column;
    for (uint8_t i = 0; i < count; ++i)
    {
        if (!ReadText(in, 256, column))
            return false;
    }
    // Filters are not written by this kit's clients: a query with any is refused.
    uint8_t filters = 0;
    return in.ReadUInt8(filters) && filters == 0;
}

bool ReadRowUpdate(BitStream& in, TableRowUpdate& update)
{
    uint8_t id = 0;
    bool hasRowID = false;
    uint8_t count = 0;
    // Starting from a fresh update leaves rowID unset when the row-ID bit is clear.
    update = TableRowUpdate();
    if (!in.ReadUInt8(id) || id != kMessageTableUpdateRow || !ReadVersion(in) ||
        !ReadText(in, kTableNameLimit, update.table) || !ReadPassword(in) || !in.ReadUInt8(update.mode) ||
        !in.ReadBit(hasRowID))
        return false;
    if (hasRowID)
    {
        uint32_t rowID = 0;
        if (!in.ReadUInt32(rowID))
            return false;
        update.rowID = rowID;
    }
    if (!in.ReadUInt8(count))
        return false;
    // The one-byte count bounds this to 255 cells, whatever the message claims.
    update.cells.resize(count);
    for (TableCellUpdate& cell : update.cells)
    {
        uint8_t type = 0;
        if (!ReadText(in, kColumnNameLimit, cell.column) || !in.ReadUInt8(type) || !IsColumnType(type))
            return false;
        cell.type = static_cast<TableColumnType>(type);
        if (!ReadCell(in, cell.type, cell.cell))
            return false;
    }
    return true;
}

bool ReadRowRemoval(BitStream& in, NetString& table, uint32_t& rowID)
{
    uint8_t id = 0;
    return in.ReadUInt8(id) && id == kMessageTableRemoveRow && ReadText(in, kTableNameLimit, table) &&
           ReadPassword(in) && in.ReadUInt32(rowID);
}

bool ReadTable(BitStream& in, Table& table)
{
    table = Table();
    if (ReadTableRows(in, table))
        return true;
    // ReadTableRows fills the table as it goes, so a failure partway would otherwise leave some
    // columns and rows behind.
    table = Table();
    return false;
}
}
