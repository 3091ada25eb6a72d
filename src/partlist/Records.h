#pragma once

// The small records a project keeps besides its plan (product lines, devices,
// base stations), the owning list that holds them, and the part-list wizard's
// options block. Their byte form is the one of the net-settings file (see
// NetSettings.h): fixed-size little-endian records with 250-byte text fields.

#include "plan/BinaryStream.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// Texts are stored in fixed fields: the characters, then zero bytes to the end
// of the field, so at most TextFieldSize - 1 characters survive.
inline constexpr int TextFieldSize = 250;
inline constexpr int TextFieldMaxChars = TextFieldSize - 1;

void WriteTextField(BinaryWriter& stream, const QString& text);
QString ReadTextField(BinaryReader& stream);

class TMyListItem
{
public:
    virtual ~TMyListItem() = default;

    // 0 on success, 1 on failure (the file's convention).
    virtual int Save(BinaryWriter& stream) const;
    virtual int Load(BinaryReader& stream);
    virtual std::unique_ptr<TMyListItem> NewItem() const;
    // Hook called when the owning list drops the record.
    virtual void Release() {}
    virtual QString AsText() const;

    std::int32_t ID = 0;
};

class TLDP : public TMyListItem
{
public:
    static constexpr int RecordSize = 2 * TextFieldSize + 1 + 4; // 505

    int Save(BinaryWriter& stream) const override;
    int Load(BinaryReader& stream) override;
    std::unique_ptr<TMyListItem> NewItem() const override;
    QString AsText() const override { return Description; }

    QString Description;
    QString Code;
    std::uint8_t RfType = 0;
    std::int32_t Selected = 0;
};

// Device quantities are whole numbers from 0 (not chosen) to this; the part
// list refuses a larger or negative one instead of dropping or wrapping it,
// and its totals cannot overflow.
inline constexpr std::int32_t MaxDeviceQuantity = 100000;
inline bool DeviceQuantityValid(qint64 quantity)
{
    return quantity >= 0 && quantity <= MaxDeviceQuantity;
}
// The message for a quantity out of that range.
inline const QString DeviceQuantityRangeText =
    QStringLiteral("Quantities are whole numbers from 0 to %1.").arg(MaxDeviceQuantity);

class TDevice : public TMyListItem
{
public:
    static constexpr int RecordSize = 3 * TextFieldSize + 1 + 4; // 755

    int Save(BinaryWriter& stream) const override;
    int Load(BinaryReader& stream) override;
    std::unique_ptr<TMyListItem> NewItem() const override;

    QString Description;
    QString Code;
    QString ProductLine;
    std::uint8_t reserved = 0;
    std::int32_t Quantity = 0;
};

class TBaseStation : public TMyListItem
{
public:
    static constexpr int RecordSize = 1 + 8 + 8 + 4; // 21

    int Save(BinaryWriter& stream) const override;
    int Load(BinaryReader& stream) override;
    std::unique_ptr<TMyListItem> NewItem() const override;

    std::uint8_t reserved = 0;
    double MinRay = 0.0;
    double MaxRay = 0.0;
};

// An ordered list that owns its records. `Prototype` (owned too) tells
// ReadItems which class of record to create.
class TMyList
{
public:
    explicit TMyList(std::unique_ptr<TMyListItem> prototype = nullptr);
    ~TMyList();
    TMyList(TMyList&&) noexcept = default;
    TMyList& operator=(TMyList&& other) noexcept;
    TMyList(const TMyList&) = delete;
    TMyList& operator=(const TMyList&) = delete;

    const TMyListItem* Prototype() const { return FPrototype.get(); }

    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    TMyListItem* Item(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
    template <class T> T* ItemAs(int index) const { return dynamic_cast<T*>(Item(index)); }

    // Takes ownership; returns the record as stored.
    TMyListItem* Add(std::unique_ptr<TMyListItem> item);
    template <class T> T* Add(std::unique_ptr<T> item)
    {
        return static_cast<T*>(Add(std::unique_ptr<TMyListItem>(std::move(item))));
    }
    // Release, then free.
    void Remove(int index);
    void Clear();

    // The first record with that ID, or nullptr.
    TMyListItem* FindByID(std::int32_t id) const;
    int IndexOfID(std::int32_t id) const;

private:
    std::unique_ptr<TMyListItem> FPrototype;
    std::vector<std::unique_ptr<TMyListItem>> FItems;
};

// Count as int32, then each record; stops at the first failing Save (1), else 0.
int WriteItems(const TMyList& list, BinaryWriter& stream);
// Count, then that many records made by Prototype().NewItem(); a record that
// cannot be read completely is dropped and ends the list (1). Records are read
// one at a time, so a hostile count cannot allocate beyond the input.
int ReadItems(TMyList& list, BinaryReader& stream);

// The part-list wizard's choices; stored as exactly 16 bytes.
struct PartListOptions
{
    static constexpr int Size = 16;

    std::uint8_t rfType = 2;
    std::int32_t baseStationCount = 0;
    std::uint8_t cradleType = 1;
    std::uint8_t multiCradleOption = 2;
    std::uint8_t reserved = 1;
    std::uint8_t connection = 1;
    std::uint8_t electricalNetwork = 2;

    void Write(BinaryWriter& stream) const;
    void Read(BinaryReader& stream);

    bool operator==(const PartListOptions&) const = default;
};
