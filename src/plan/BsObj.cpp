#include "plan/BsObj.h"

#include <algorithm>

namespace {

// Forced names are kept as short strings: the name is cut to 255 characters
// before its comma is added, and the comma is lost when that leaves no room.
constexpr int ShortStringLength = 255;

QString forcedKey(const QString& name)
{
    QString key = name.toUpper().left(ShortStringLength);
    if (!key.endsWith(QLatin1Char(',')))
        key.append(QLatin1Char(','));
    return key.left(ShortStringLength);
}

int sign(int a, int b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

void TBsObject::DoRecalc()
{
    if (!OnRecalc)
        return;
    if (FUpdateCount > 0) {
        ++FPendingRecalcs;
        return;
    }
    OnRecalc(this);
    FPendingRecalcs = 0;
}

void TBsObject::Clear()
{
    FID = 0;
    FName.clear();
    FForced.clear();
}

void TBsObject::Assign(const TBsObject& source)
{
    FID = source.FID;
    FName = source.FName;
    FForced = source.FForced;
}

void TBsObject::EndUpdate()
{
    if (FUpdateCount > 0)
        --FUpdateCount;
    DoRecalc();
}

bool TBsObject::GetForced(const QString& name) const
{
    return FForced.contains(forcedKey(name));
}

void TBsObject::SetForced(const QString& name, bool value)
{
    const QString key = forcedKey(name);
    const qsizetype at = FForced.indexOf(key);
    if (value && at < 0)
        FForced.append(key);
    else if (!value && at >= 0)
        FForced.remove(at, key.size());
}

int CompareByID(const TBsObject* a, const TBsObject* b)
{
    return sign(a->ID(), b->ID());
}

int CompareByName(const TBsObject* a, const TBsObject* b)
{
    // Byte-wise and case-sensitive, as the names were compared when stored.
    const QByteArray left = a->Name().toUtf8();
    const QByteArray right = b->Name().toUtf8();
    const int c = left.compare(right);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareByIndex(const TBsObject* a, const TBsObject* b)
{
    return sign(a->Index(), b->Index());
}

TBsObjectList::TBsObjectList(TBsObject* owner, TBsObjectClass itemClass)
    : TBsObject(owner), FItemClass(std::move(itemClass))
{}

TBsObjectList::~TBsObjectList()
{
    // Derived lists' hooks are gone by now: only the items are released here.
    // A derived list that needs DoDelItem on destruction clears in its own
    // destructor.
    FItems.clear();
}

std::unique_ptr<TBsObject> TBsObjectList::CreateItem()
{
    if (FItemClass)
        return FItemClass(this);
    return std::make_unique<TBsObject>(this);
}

void TBsObjectList::Renumber(int from)
{
    for (int i = std::max(from, 0); i < GetCount(); ++i)
        FItems[static_cast<std::size_t>(i)]->FIndex = i;
}

void TBsObjectList::Clear()
{
    for (auto& item : FItems)
        DoDelItem(item.get());
    FItems.clear();
    DoListChanged();
}

void TBsObjectList::Assign(const TBsObject& source)
{
    const auto* list = dynamic_cast<const TBsObjectList*>(&source);
    if (!list) {
        TBsObject::Assign(source);
        return;
    }
    if (list == this)
        return;
    BeginUpdate();
    Clear();
    for (const auto& item : list->FItems)
        Add(item.get());
    EndUpdate();
}

void TBsObjectList::Recalc()
{
    for (auto& item : FItems)
        item->Recalc();
    DoRecalc();
}

bool TBsObjectList::IsForced() const
{
    return std::any_of(FItems.begin(), FItems.end(),
                       [](const auto& item) { return item->IsForced(); });
}

void TBsObjectList::EndUpdate()
{
    TBsObject::EndUpdate();
    DoListChanged();
}

void TBsObjectList::DoAssignID(TBsObject* item)
{
    int largest = 0;
    bool any = false;
    for (const auto& other : FItems) {
        if (!any || other->FID > largest)
            largest = other->FID;
        any = true;
    }
    item->FID = any ? largest + 1 : 1;
}

void TBsObjectList::DoListChanged()
{
    if (!OnListChanged)
        return;
    if (UpdateCount() > 0) {
        ++FPendingListChanges;
        return;
    }
    OnListChanged(this);
    FPendingListChanges = 0;
}

void TBsObjectList::DoNewItem(TBsObject*) {}

void TBsObjectList::DoDelItem(TBsObject*) {}

void TBsObjectList::Sort()
{
    if (FCompare) {
        std::stable_sort(FItems.begin(), FItems.end(), [this](const auto& a, const auto& b) {
            return FCompare(a.get(), b.get()) < 0;
        });
    }
    Renumber(0);
}

TBsObject* TBsObjectList::Add(const TBsObject* item)
{
    return Insert(GetCount(), item);
}

TBsObject* TBsObjectList::Insert(int index, const TBsObject* item)
{
    std::unique_ptr<TBsObject> created = CreateItem();
    if (item)
        created->Assign(*item);
    DoAssignID(created.get());
    DoNewItem(created.get());
    const int at = std::clamp(index, 0, GetCount());
    TBsObject* result = created.get();
    FItems.insert(FItems.begin() + at, std::move(created));
    Renumber(at);
    DoListChanged();
    return result;
}

void TBsObjectList::Delete(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    const auto at = FItems.begin() + index;
    DoDelItem(at->get());
    FItems.erase(at);
    Renumber(index);
    DoListChanged();
}

TBsObject* TBsObjectList::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return FItems[static_cast<std::size_t>(index)].get();
}

int TBsObjectList::IndexOf(const TBsObject* item) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (FItems[static_cast<std::size_t>(i)].get() == item)
            return i;
    }
    return -1;
}

int TBsObjectList::IndexOfID(int id) const
{
    // With duplicate IDs (items that entered other than through Add or Insert)
    // the last match wins.
    for (int i = GetCount() - 1; i >= 0; --i) {
        if (FItems[static_cast<std::size_t>(i)]->FID == id)
            return i;
    }
    return -1;
}

void TBsObjectList::SetSortType(TBsSortTypes type)
{
    FSortType = type;
    switch (type) {
    case stByID:
        FCompare = CompareByID;
        break;
    case stByName:
        FCompare = CompareByName;
        break;
    case stByIndex:
        FCompare = CompareByIndex;
        break;
    case stCustom:
        break;
    }
}

void TBsObjectList::ClearUpdated()
{
    for (auto& item : FItems)
        item->FUpdated = false;
}

int TBsNotify::Add(TBsObject* object)
{
    const int at = GetIndex(object);
    if (at >= 0)
        return at;
    FObjects.push_back(object);
    return GetCount() - 1;
}

void TBsNotify::Delete(TBsObject* object)
{
    const int at = GetIndex(object);
    if (at >= 0)
        FObjects.erase(FObjects.begin() + at);
}

int TBsNotify::GetIndex(const TBsObject* object) const
{
    const auto it = std::find(FObjects.begin(), FObjects.end(), object);
    return it == FObjects.end() ? -1 : static_cast<int>(it - FObjects.begin());
}

TBsObject* TBsNotify::GetItem(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return FObjects[static_cast<std::size_t>(index)];
}

void TBsNotify::Clear()
{
    FObjects.clear();
}

void TBsNotify::Assign(const TBsObject& source)
{
    const auto* notify = dynamic_cast<const TBsNotify*>(&source);
    if (!notify) {
        TBsObject::Assign(source);
        return;
    }
    if (notify != this)
        FObjects = notify->FObjects;
}

void TBsNotify::Recalc()
{
    // Taken out first so that an object recalculated here may add itself (or
    // others) again for a later round without disturbing this one.
    const std::vector<TBsObject*> objects = std::exchange(FObjects, {});
    for (TBsObject* object : objects)
        object->Recalc();
}

int TBsAssList::Find(const TBsObject* left, const TBsObject* right) const
{
    for (std::size_t i = 0; i < FPairs.size(); ++i) {
        if (FPairs[i].Left == left && FPairs[i].Right == right)
            return static_cast<int>(i);
    }
    return -1;
}

bool TBsAssList::GetItems(const TBsObject* left, const TBsObject* right) const
{
    return Find(left, right) >= 0;
}

void TBsAssList::SetItems(TBsObject* left, TBsObject* right, bool value)
{
    const int at = Find(left, right);
    if (value && at < 0)
        FPairs.push_back({left, right});
    else if (!value && at >= 0)
        FPairs.erase(FPairs.begin() + at);
}

void TBsAssList::DelLTerm(const TBsObject* object)
{
    std::erase_if(FPairs, [object](const TPair& pair) { return pair.Left == object; });
}

void TBsAssList::DelRTerm(const TBsObject* object)
{
    std::erase_if(FPairs, [object](const TPair& pair) { return pair.Right == object; });
}

TBsObject* TBsAssList::NextFrom(std::size_t start)
{
    for (std::size_t i = start; i < FPairs.size(); ++i) {
        const TPair& pair = FPairs[i];
        if (FCursorIsLeft && pair.Left == FCursorTerm) {
            FCursorNext = i + 1;
            return pair.Right;
        }
        if (!FCursorIsLeft && pair.Right == FCursorTerm) {
            FCursorNext = i + 1;
            return pair.Left;
        }
    }
    FCursorNext = FPairs.size();
    return nullptr;
}

TBsObject* TBsAssList::FirstRTerm(const TBsObject* left)
{
    FCursorTerm = left;
    FCursorIsLeft = true;
    return NextFrom(0);
}

TBsObject* TBsAssList::NextRTerm()
{
    if (!FCursorIsLeft)
        return nullptr;
    return NextFrom(FCursorNext);
}

TBsObject* TBsAssList::FirstLTerm(const TBsObject* right)
{
    FCursorTerm = right;
    FCursorIsLeft = false;
    return NextFrom(0);
}

TBsObject* TBsAssList::NextLTerm()
{
    if (FCursorIsLeft)
        return nullptr;
    return NextFrom(FCursorNext);
}

void TBsAssList::Clear()
{
    FPairs.clear();
    FCursorTerm = nullptr;
    FCursorNext = 0;
}

void TBsAssList::Assign(const TBsObject& source)
{
    const auto* other = dynamic_cast<const TBsAssList*>(&source);
    if (!other) {
        TBsObject::Assign(source);
        return;
    }
    if (other != this) {
        FPairs = other->FPairs;
        FCursorTerm = nullptr;
        FCursorNext = 0;
    }
}
