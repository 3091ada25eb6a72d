#pragma once

// Identified objects and the owning lists that number them.
//
// TBsObject carries an identity, a name, an owner and a deferred recalculation
// event; TBsObjectList owns TBsObject items of one class, gives each a fresh ID,
// keeps each item's Index equal to its position and raises a list-changed event.
// Events are raised only when set, and only once the outermost BeginUpdate /
// EndUpdate pair closes: while an update is open they are merely counted.

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TBsObject;

using TBsNotifyEvent = std::function<void(TBsObject* sender)>;

// The class of the items a list creates: a factory that builds an item owned by
// the given list.
using TBsObjectClass = std::function<std::unique_ptr<TBsObject>(TBsObject* owner)>;

// Items compared for sorting: -1, 0 or 1.
using TBsCompare = std::function<int(const TBsObject* a, const TBsObject* b)>;

enum TBsSortTypes
{
    stByID,
    stByName,
    stByIndex,
    stCustom
};

class TBsObject
{
public:
    explicit TBsObject(TBsObject* owner = nullptr) : FOwner(owner) {}
    virtual ~TBsObject() = default;

    TBsObject(const TBsObject&) = delete;
    TBsObject& operator=(const TBsObject&) = delete;

    // Raised by DoRecalc when no update is open.
    TBsNotifyEvent OnRecalc;

    virtual void DoRecalc();
    virtual void Clear();
    virtual void Assign(const TBsObject& source);
    virtual void Recalc() { DoRecalc(); }
    virtual bool IsForced() const { return !FForced.isEmpty(); }
    virtual void BeginUpdate() { ++FUpdateCount; }
    virtual void EndUpdate();

    // Forced names: upper-case names, each followed by a comma.
    bool GetForced(const QString& name) const;
    void SetForced(const QString& name, bool value);

    TBsObject* Owner() const { return FOwner; }
    int ID() const { return FID; }
    void SetID(int id) { FID = id; }
    int Index() const { return FIndex; }
    const QString& Name() const { return FName; }
    void SetName(const QString& name) { FName = name; }
    bool Updated() const { return FUpdated; }
    void SetUpdated(bool updated) { FUpdated = updated; }
    const QString& Forced() const { return FForced; }
    int UpdateCount() const { return FUpdateCount; }
    int PendingRecalcs() const { return FPendingRecalcs; }

private:
    friend class TBsObjectList;

    int FPendingRecalcs = 0;
    int FUpdateCount = 0;
    TBsObject* FOwner = nullptr;
    int FID = 0;
    int FIndex = 0;
    QString FName;
    bool FUpdated = false;
    QString FForced;
};

int CompareByID(const TBsObject* a, const TBsObject* b);
int CompareByName(const TBsObject* a, const TBsObject* b);
int CompareByIndex(const TBsObject* a, const TBsObject* b);

class TBsObjectList : public TBsObject
{
public:
    // itemClass builds the items this list creates; without one the list
    // creates plain TBsObject items.
    explicit TBsObjectList(TBsObject* owner = nullptr, TBsObjectClass itemClass = {});
    ~TBsObjectList() override;

    // Raised by DoListChanged when no update is open.
    TBsNotifyEvent OnListChanged;

    void Clear() override;
    // From another list: replaces the items by copies (fresh IDs); from a
    // plain object: copies its identity only.
    void Assign(const TBsObject& source) override;
    void Recalc() override;
    bool IsForced() const override;
    void EndUpdate() override;

    virtual void DoAssignID(TBsObject* item);
    virtual void DoListChanged();
    virtual void DoNewItem(TBsObject* item);
    virtual void DoDelItem(TBsObject* item);
    virtual void Sort();
    // A new item of the list's class, copying `item` when given (which stays
    // the caller's), with the next ID; returns the new item, owned by the list.
    virtual TBsObject* Add(const TBsObject* item = nullptr);
    // As Add, at a position (clamped to 0 .. count).
    virtual TBsObject* Insert(int index, const TBsObject* item = nullptr);
    // Destroys the item at a position; nothing for a position out of range.
    virtual void Delete(int index);

    int GetCount() const { return static_cast<int>(FItems.size()); }
    int GetLast() const { return GetCount() - 1; }
    // The item at a position, or none out of range.
    TBsObject* GetItem(int index) const;
    int IndexOf(const TBsObject* item) const;
    int IndexOfID(int id) const;

    TBsSortTypes SortType() const { return FSortType; }
    void SetSortType(TBsSortTypes type);
    // Installs a comparison of one's own; used when sorting with stCustom.
    void SetCompare(TBsCompare compare) { FCompare = std::move(compare); }
    void ClearUpdated();

    int PendingListChanges() const { return FPendingListChanges; }

protected:
    std::unique_ptr<TBsObject> CreateItem();
    void SetItemClass(TBsObjectClass itemClass) { FItemClass = std::move(itemClass); }
    void Renumber(int from);

private:
    std::vector<std::unique_ptr<TBsObject>> FItems;
    TBsSortTypes FSortType = stByID;
    TBsCompare FCompare = CompareByID;
    int FPendingListChanges = 0;
    TBsObjectClass FItemClass;
};

// References to objects it does not own, recalculated together on demand.
class TBsNotify : public TBsObject
{
public:
    using TBsObject::TBsObject;

    // Appends an object not yet present; returns its position.
    int Add(TBsObject* object);
    void Delete(TBsObject* object);
    int GetIndex(const TBsObject* object) const;
    int GetCount() const { return static_cast<int>(FObjects.size()); }
    TBsObject* GetItem(int index) const;
    void Clear() override;
    void Assign(const TBsObject& source) override;
    // Recalculates every object in the list, then empties it.
    void Recalc() override;

private:
    std::vector<TBsObject*> FObjects;
};

// A set of ordered pairs (left, right) of objects it does not own, with one
// enumeration cursor over the right objects of a left one or the reverse.
class TBsAssList : public TBsObject
{
public:
    using TBsObject::TBsObject;

    bool GetItems(const TBsObject* left, const TBsObject* right) const;
    void SetItems(TBsObject* left, TBsObject* right, bool value);
    void DelLTerm(const TBsObject* object);
    void DelRTerm(const TBsObject* object);
    // The right objects paired with `left`, in insertion order; none at the end.
    TBsObject* FirstRTerm(const TBsObject* left);
    TBsObject* NextRTerm();
    // The left objects paired with `right`, in insertion order; none at the end.
    TBsObject* FirstLTerm(const TBsObject* right);
    TBsObject* NextLTerm();
    int GetCount() const { return static_cast<int>(FPairs.size()); }
    void Clear() override;
    void Assign(const TBsObject& source) override;

private:
    struct TPair
    {
        TBsObject* Left;
        TBsObject* Right;
    };

    int Find(const TBsObject* left, const TBsObject* right) const;
    TBsObject* NextFrom(std::size_t start);

    std::vector<TPair> FPairs;
    // The enumeration: the object asked about, which side it is on, and the
    // position to search from next.
    const TBsObject* FCursorTerm = nullptr;
    bool FCursorIsLeft = true;
    std::size_t FCursorNext = 0;
};
