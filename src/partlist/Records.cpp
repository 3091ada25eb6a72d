/*
 * Turns the small records into fixed-size bytes and back, and keeps them in an owning list. The
 * derived records read their fields in the order they write them, with texts passing through
 * WriteTextField and ReadTextField, so a change on one side needs the same change on the other.
 * ReadItems asks the list's prototype for an empty record, loads it and hands it to the list;
 * WriteItems goes the other way. Loading a record answers a stream error with 1, while
 * PartListOptions lets the error pass to its caller.
 */
#include "partlist/Records.h"

#include <algorithm>

void WriteTextField(BinaryWriter& stream, const QString& text)
{
    // The file keeps single-byte (Latin-1) characters; anything else becomes '?'.
    QByteArray bytes = text.left(TextFieldMaxChars).toLatin1();
    // A zero inside the text would end it early on reading; keep the field
    // consistent with what will be read back.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // At most 249 bytes are left here, so the fill is never empty: "ABC" gets 247 zeros, and a
    // text of full length still gets one closing zero.
    bytes.append(QByteArray(TextFieldSize - bytes.size(), '\0'));
    stream.writeBytes(bytes);
}

QString ReadTextField(BinaryReader& stream)
{
    // The whole field is consumed whatever the length of its text, so the next read starts at the
    // next field.
    const QByteArray field = stream.readBytes(TextFieldSize);
    qsizetype length = field.indexOf('\0');
    // A field with no zero in its first 249 bytes is cut there, so the last byte is never taken as
    // text.
    if (length < 0 || length > TextFieldMaxChars)
        length = TextFieldMaxChars;
    return QString::fromLatin1(field.constData(), length);
}

// A record is read into a scratch copy first, so a short read leaves the
// record untouched and reports 1, as the file's convention wants.
template <class T>
static int LoadInto(T& target, BinaryReader& stream, void (*read)(T&, BinaryReader&))
{
    T scratch;
    try {
        read(scratch, stream);
    } catch (const StreamError&) {
        return 1;
    }
    // The records loaded this way do not store their ID, so scratch holds the default 0; taking
    // over the target's ID first keeps it through the assignment.
    scratch.ID = target.ID;
    target = scratch;
    return 0;
}

// The base record has no byte form: saving and loading it succeed without touching the stream.
int TMyListItem::Save(BinaryWriter&) const
{
    return 0;
}

int TMyListItem::Load(BinaryReader&)
{
    return 0;
}

std::unique_ptr<TMyListItem> TMyListItem::NewItem() const
{
    return std::make_unique<TMyListItem>();
}

QString TMyListItem::AsText() const
{
    return QString::number(ID);
}

// The ID is not written, which gives 250 + 250 + 1 + 4 = 505 bytes, matching RecordSize.
int TLDP::Save(BinaryWriter& stream) const
{
    WriteTextField(stream, Description);
    WriteTextField(stream, Code);
    stream.writeUInt8(RfType);
    stream.writeInt32(Selected);
    return 0;
}

int TLDP::Load(BinaryReader& stream)
{
    return LoadInto<TLDP>(*this, stream, [](TLDP& r, BinaryReader& s) {
        r.Description = ReadTextField(s);
        r.Code = ReadTextField(s);
        r.RfType = s.readUInt8();
        r.Selected = s.readInt32();
    });
}

std::unique_ptr<TMyListItem> TLDP::NewItem() const
{
    return std::make_unique<TLDP>();
}

int TDevice::Save(BinaryWriter& stream) const
{
    WriteTextField(stream, Description);
    WriteTextField(stream, Code);
    WriteTextField(stream, ProductLine);
    stream.writeUInt8(reserved);
    stream.writeInt32(Quantity);
    return 0;
}

int TDevice::Load(BinaryReader& stream)
{
    return LoadInto<TDevice>(*this, stream, [](TDevice& r, BinaryReader& s) {
        r.Description = ReadTextField(s);
        r.Code = ReadTextField(s);
        r.ProductLine = ReadTextField(s);
        r.reserved = s.readUInt8();
        r.Quantity = s.readInt32();
    });
}

std::unique_ptr<TMyListItem> TDevice::NewItem() const
{
    return std::make_unique<TDevice>();
}

int TBaseStation::Save(BinaryWriter& stream) const
{
    stream.writeUInt8(reserved);
    stream.writeDouble(MinRay);
    stream.writeDouble(MaxRay);
    stream.writeInt32(ID);
    return 0;
}

// Does not go through LoadInto, which would put the old ID back: here the ID is part of the stored
// record and replaces the current one.
int TBaseStation::Load(BinaryReader& stream)
{
    TBaseStation scratch;
    try {
        scratch.reserved = stream.readUInt8();
        scratch.MinRay = stream.readDouble();
        scratch.MaxRay = stream.readDouble();
        scratch.ID = stream.readInt32();
    } catch (const StreamError&) {
        return 1;
    }
    *this = scratch;
    return 0;
}

std::unique_ptr<TMyListItem> TBaseStation::NewItem() const
{
    return std::make_unique<TBaseStation>();
}

// A null prototype is replaced by a plain TMyListItem, so a newly built list can make records.
TMyList::TMyList(std::unique_ptr<TMyListItem> prototype)
    : FPrototype(prototype ? std::move(prototype) : std::make_unique<TMyListItem>())
{}

TMyList::~TMyList()
{
    Clear();
}

TMyList& TMyList::operator=(TMyList&& other) noexcept
{
    if (this != &other) {
        // Gives the old records their Release call before the assignment of the vector frees them.
        Clear();
        FPrototype = std::move(other.FPrototype);
        FItems = std::move(other.FItems);
        other.FItems.clear();
    }
    return *this;
}

TMyListItem* TMyList::Add(std::unique_ptr<TMyListItem> item)
{
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

// The index must lie in 0 to Count() - 1. Records after it move down one place.
void TMyList::Remove(int index)
{
    auto at = FItems.begin() + index;
    (*at)->Release();
    FItems.erase(at);
}

void TMyList::Clear()
{
    for (auto& item : FItems)
        if (item)
            item->Release();
    FItems.clear();
}

TMyListItem* TMyList::FindByID(std::int32_t id) const
{
    const int index = IndexOfID(id);
    return index < 0 ? nullptr : Item(index);
}

int TMyList::IndexOfID(std::int32_t id) const
{
    const auto it = std::find_if(FItems.begin(), FItems.end(),
                                 [id](const auto& item) { return item->ID == id; });
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

int WriteItems(const TMyList& list, BinaryWriter& stream)
{
    stream.writeInt32(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        if (list.Item(i)->Save(stream) != 0)
            return 1;
    return 0;
}

// Appends to whatever the list already holds, and records loaded before a failure stay in it. A
// zero or negative count reads no records and returns 0.
int ReadItems(TMyList& list, BinaryReader& stream)
{
    if (!list.Prototype())
        return 1; // a moved-from list has no prototype to make records with
    std::int32_t count = 0;
    try {
        count = stream.readInt32();
    } catch (const StreamError&) {
        return 1;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        std::unique_ptr<TMyListItem> item = list.Prototype()->NewItem();
        if (item->Load(stream) != 0)
            return 1;
        list.Add(std::move(item));
    }
    return 0;
}

// The zero bytes pad rfType to four bytes and the end to the full block: 1 + 3 + 4 + 5 + 3 = 16.
void PartListOptions::Write(BinaryWriter& stream) const
{
    stream.writeUInt8(rfType);
    stream.writeBytes(QByteArray(3, '\0'));
    stream.writeInt32(baseStationCount);
    stream.writeUInt8(cradleType);
    stream.writeUInt8(multiCradleOption);
    stream.writeUInt8(reserved);
    stream.writeUInt8(connection);
    stream.writeUInt8(electricalNetwork);
    stream.writeBytes(QByteArray(3, '\0'));
}

void PartListOptions::Read(BinaryReader& stream)
{
    // Asks for the whole block before a member is assigned, so that a short input can be refused
    // while the options are still unchanged.
    stream.requireItems(1, Size);
    rfType = stream.readUInt8();
    stream.skip(3);
    baseStationCount = stream.readInt32();
    cradleType = stream.readUInt8();
    multiCradleOption = stream.readUInt8();
    reserved = stream.readUInt8();
    connection = stream.readUInt8();
    electricalNetwork = stream.readUInt8();
    stream.skip(3);
}
