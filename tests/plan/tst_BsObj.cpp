/*
 * Exercises the base object, its list, the notify list and the list of associated pairs. A list
 * builds its items through a factory, gives them IDs that stay with them and indices that follow
 * their position, and reports changes through callbacks. BeginUpdate and EndUpdate nest, holding
 * callbacks back until the outermost end. The tests pin down these numbering, copying and deferral
 * rules, since other code can rely on an ID after items have moved.
 */
#include "plan/BsObj.h"

#include <QTest>

namespace {

// An item class with a field of its own, to see that lists create items of
// their class and copy them through Assign.
class TNamedItem : public TBsObject
{
public:
    using TBsObject::TBsObject;
    int Extra = 0;
    // The base part is copied first, then Extra if the source is of this class. For another class
    // the cast gives null and Extra keeps its value.
    void Assign(const TBsObject& source) override
    {
        TBsObject::Assign(source);
        if (const auto* item = dynamic_cast<const TNamedItem*>(&source))
            Extra = item->Extra;
    }
};

// The list itself has no owner. The factory receives the owner for each new item, which the first
// test checks to be the list.
std::unique_ptr<TBsObjectList> makeList()
{
    return std::make_unique<TBsObjectList>(
        nullptr, [](TBsObject* owner) { return std::make_unique<TNamedItem>(owner); });
}

// Returns the IDs in list order, so one comparison shows both which items are left and how they
// are arranged.
QList<int> ids(const TBsObjectList& list)
{
    QList<int> result;
    for (int i = 0; i < list.GetCount(); ++i)
        result << list.GetItem(i)->ID();
    return result;
}

// Reads the index each item stores about itself, not the loop counter, so a missed renumbering
// shows up.
QList<int> indices(const TBsObjectList& list)
{
    QList<int> result;
    for (int i = 0; i < list.GetCount(); ++i)
        result << list.GetItem(i)->Index();
    return result;
}

} // namespace

class TestBsObj : public QObject
{
    Q_OBJECT

private slots:
    void addNumbersItemsAndDeleteRenumbers()
    {
        auto list = makeList();
        for (int i = 0; i < 3; ++i)
            list->Add();
        QCOMPARE(ids(*list), QList<int>({1, 2, 3}));
        QCOMPARE(indices(*list), QList<int>({0, 1, 2}));
        QCOMPARE(list->GetLast(), 2);
        QVERIFY(list->GetItem(0)->Owner() == list.get());

        list->Delete(0);
        // Deletion moves the indices down to 0 and 1, but the remaining items keep the IDs 2 and
        // 3.
        QCOMPARE(ids(*list), QList<int>({2, 3}));
        QCOMPARE(indices(*list), QList<int>({0, 1}));

        // Out-of-range positions are ignored.
        list->Delete(5);
        list->Delete(-1);
        QCOMPARE(list->GetCount(), 2);
        QVERIFY(list->GetItem(2) == nullptr);
    }

    void largestIdIsReusedAfterDeletion()
    {
        auto list = makeList();
        for (int i = 0; i < 3; ++i)
            list->Add();
        list->Delete(list->IndexOfID(3));
        // A new ID is the largest one present plus one. With 3 deleted the largest is 2, so 3 is
        // given out again.
        QCOMPARE(list->Add()->ID(), 3);
        // A gap below the largest ID is not filled.
        list->Delete(list->IndexOfID(1));
        // IDs 2 and 3 are left here, so the next is 4 although 1 is free.
        QCOMPARE(list->Add()->ID(), 4);
    }

    void addCopiesThePassedItemButGivesAFreshId()
    {
        auto list = makeList();
        list->Add();
        TNamedItem model;
        // An ID that the list must not take over: the copy gets 2, the next after the item already
        // there, and the model keeps 77.
        model.SetID(77);
        model.SetName(QStringLiteral("pump"));
        model.SetForced(QStringLiteral("x"), true);
        model.Extra = 9;
        // The cast shows that the factory built the item, and the values checked below show that
        // Assign filled it.
        auto* added = dynamic_cast<TNamedItem*>(list->Add(&model));
        QVERIFY(added);
        QVERIFY(added != &model);
        QCOMPARE(added->ID(), 2);
        QCOMPARE(added->Name(), QStringLiteral("pump"));
        QCOMPARE(added->Forced(), QStringLiteral("X,"));
        QCOMPARE(added->Extra, 9);
        QCOMPARE(model.ID(), 77);
    }

    void insertRenumbersFromThePosition()
    {
        auto list = makeList();
        list->Add();
        list->Add();
        TBsObject* inserted = list->Insert(1);
        // The ID comes from the largest one present, not from the position: 2 + 1 = 3, at index 1.
        QCOMPARE(inserted->ID(), 3);
        QCOMPARE(ids(*list), QList<int>({1, 3, 2}));
        QCOMPARE(indices(*list), QList<int>({0, 1, 2}));
        QCOMPARE(list->IndexOf(inserted), 1);
        TBsObject stranger;
        QCOMPARE(list->IndexOf(&stranger), -1);
        QCOMPARE(list->IndexOfID(42), -1);
    }

    void updatesDeferListChangedToTheOutermostEnd()
    {
        auto list = makeList();
        int changes = 0;
        list->OnListChanged = [&](TBsObject* sender) {
            // Inside a lambda a failing QVERIFY leaves just the lambda. The change is then not
            // counted, so the later comparisons fail too.
            QVERIFY(sender == list.get());
            ++changes;
        };
        list->BeginUpdate();
        list->BeginUpdate();
        list->Add();
        list->Add();
        list->Add();
        QCOMPARE(changes, 0);
        // Three additions are counted while the updates are open. The inner EndUpdate leaves the
        // count waiting, and the outer one turns it into a single call and resets it.
        QCOMPARE(list->PendingListChanges(), 3);
        list->EndUpdate();
        QCOMPARE(changes, 0);
        list->EndUpdate();
        QCOMPARE(changes, 1);
        QCOMPARE(list->PendingListChanges(), 0);
        QCOMPARE(list->UpdateCount(), 0);

        // Outside updates every change is announced at once; an unmatched
        // EndUpdate does not go below zero.
        list->Delete(0);
        QCOMPARE(changes, 2);
        // This call has no BeginUpdate to match. If the counter went to -1, a later BeginUpdate
        // would only bring it back to 0 and defer nothing.
        list->EndUpdate();
        QCOMPARE(list->UpdateCount(), 0);
    }

    void recalcIsDeferredWhileUpdating()
    {
        auto list = makeList();
        list->Add();
        list->Add();
        int listRecalcs = 0;
        int itemRecalcs = 0;
        list->OnRecalc = [&](TBsObject*) { ++listRecalcs; };
        list->GetItem(1)->OnRecalc = [&](TBsObject* sender) {
            QCOMPARE(sender->ID(), 2);
            ++itemRecalcs;
        };
        // Recalc on the list runs the list's own handler and passes on to its items.
        list->Recalc();
        QCOMPARE(listRecalcs, 1);
        QCOMPARE(itemRecalcs, 1);

        list->BeginUpdate();
        list->Recalc();
        list->Recalc();
        QCOMPARE(listRecalcs, 1);
        QCOMPARE(list->PendingRecalcs(), 2);
        // One call from before the update and two during it: the list's BeginUpdate does not hold
        // back the items.
        QCOMPARE(itemRecalcs, 3); // items have updates of their own
        list->EndUpdate();
        // The two deferred recalculations become one call when the update ends.
        QCOMPARE(listRecalcs, 2);
        QCOMPARE(list->PendingRecalcs(), 0);

        // Without a handler nothing is counted.
        TBsObject plain;
        plain.BeginUpdate();
        plain.Recalc();
        QCOMPARE(plain.PendingRecalcs(), 0);
    }

    // Names are stored in upper case, each closed by a comma, and a query may use any case, with
    // or without the comma. An empty name is stored as a lone comma.
    void forcedNames_data()
    {
        QTest::addColumn<QString>("setName");
        QTest::addColumn<QString>("askName");
        QTest::addColumn<QString>("forced");
        QTest::newRow("upper-cased with comma") << "abc"
                                                << "Abc,"
                                                << "ABC,";
        QTest::newRow("comma kept") << "abc,"
                                    << "ABC"
                                    << "ABC,";
        QTest::newRow("empty name") << ""
                                    << ""
                                    << ",";
    }

    void forcedNames()
    {
        QFETCH(QString, setName);
        QFETCH(QString, askName);
        QFETCH(QString, forced);
        TBsObject object;
        QVERIFY(!object.IsForced());
        object.SetForced(setName, true);
        QCOMPARE(object.Forced(), forced);
        QVERIFY(object.IsForced());
        QVERIFY(object.GetForced(askName));
        object.SetForced(setName, true); // not twice
        QCOMPARE(object.Forced(), forced);
        // Removes the entry under another spelling than it was set with, for example "ABC," after
        // "abc".
        object.SetForced(askName.toUpper(), false);
        QCOMPARE(object.Forced(), QString());
        QVERIFY(!object.GetForced(askName));
    }

    void forcedNamesRemoveOnlyTheirOwnEntry()
    {
        TBsObject object;
        object.SetForced(QStringLiteral("a"), true);
        object.SetForced(QStringLiteral("b"), true);
        object.SetForced(QStringLiteral("c"), true);
        object.SetForced(QStringLiteral("b"), false);
        // The comma goes with its entry: "A,B,C," becomes "A,C,", without an empty entry in
        // between.
        QCOMPARE(object.Forced(), QStringLiteral("A,C,"));
        object.SetForced(QStringLiteral("zz"), false);
        QCOMPARE(object.Forced(), QStringLiteral("A,C,"));

        auto list = makeList();
        list->Add();
        QVERIFY(!list->IsForced());
        list->GetItem(0)->SetForced(QStringLiteral("q"), true);
        // The list has no forced name of its own here; it answers for its item.
        QVERIFY(list->IsForced());
    }

    void clearAndAssignOfAnObject()
    {
        TBsObject a;
        a.SetID(5);
        a.SetName(QStringLiteral("n"));
        a.SetForced(QStringLiteral("f"), true);
        TBsObject b;
        b.Assign(a);
        // Assign between objects takes the ID along, unlike Add with a model, which gives a fresh
        // one.
        QCOMPARE(b.ID(), 5);
        QCOMPARE(b.Name(), QStringLiteral("n"));
        QCOMPARE(b.Forced(), QStringLiteral("F,"));
        b.Clear();
        QCOMPARE(b.ID(), 0);
        QVERIFY(b.Name().isEmpty());
        QVERIFY(b.Forced().isEmpty());
    }

    void sorting_data()
    {
        QTest::addColumn<int>("sortType");
        QTest::addColumn<QList<int>>("expectedIds");
        // Items in list order: ID 1 "b", ID 2 "C", ID 3 "a", then reversed.
        QTest::newRow("by ID") << int(stByID) << QList<int>({1, 2, 3});
        // Capitals come before small letters in byte order: "C" is 0x43, "a" 0x61 and "b" 0x62,
        // which gives the IDs 2, 3, 1.
        QTest::newRow("by name, byte-wise") << int(stByName) << QList<int>({2, 3, 1});
        // The preceding custom sort has renumbered the items, so sorting by index finds them
        // already in order and leaves 3, 2, 1.
        QTest::newRow("by index keeps order") << int(stByIndex) << QList<int>({3, 2, 1});
    }

    void sorting()
    {
        QFETCH(int, sortType);
        QFETCH(QList<int>, expectedIds);
        auto list = makeList();
        list->Add()->SetName(QStringLiteral("b"));
        list->Add()->SetName(QStringLiteral("C"));
        list->Add()->SetName(QStringLiteral("a"));
        list->SetSortType(stCustom);
        // The negated comparison sorts by descending ID, so that each row starts from a known
        // reversed order.
        list->SetCompare([](const TBsObject* a, const TBsObject* b) { return -CompareByID(a, b); });
        list->Sort();
        QCOMPARE(ids(*list), QList<int>({3, 2, 1}));

        list->SetSortType(static_cast<TBsSortTypes>(sortType));
        QCOMPARE(int(list->SortType()), sortType);
        list->Sort();
        QCOMPARE(ids(*list), expectedIds);
        QCOMPARE(indices(*list), QList<int>({0, 1, 2}));
    }

    void customSortKeepsThePreviousComparison()
    {
        auto list = makeList();
        list->Add()->SetName(QStringLiteral("z"));
        list->Add()->SetName(QStringLiteral("m"));
        list->Add()->SetName(QStringLiteral("a"));
        list->SetSortType(stByName);
        // Changing to stCustom without SetCompare leaves the comparison by name in force: "a" has
        // ID 3, "m" 2 and "z" 1.
        list->SetSortType(stCustom);
        list->Sort();
        QCOMPARE(ids(*list), QList<int>({3, 2, 1}));
    }

    void assignCopiesItemsWithOneChange()
    {
        auto source = makeList();
        source->Add()->SetName(QStringLiteral("one"));
        source->Add()->SetName(QStringLiteral("two"));
        // Leaves one item, "two" with ID 2, so that a copied ID could be told from a fresh one.
        source->Delete(0);

        auto target = makeList();
        target->Add();
        target->Add();
        target->Add();
        int changes = 0;
        // Set after the target is filled, so that the count covers Assign alone, which removes
        // three items and adds one.
        target->OnListChanged = [&](TBsObject*) { ++changes; };
        target->Assign(*source);
        QCOMPARE(changes, 1);
        QCOMPARE(target->GetCount(), 1);
        QCOMPARE(target->GetItem(0)->Name(), QStringLiteral("two"));
        QCOMPARE(target->GetItem(0)->ID(), 1); // fresh ID in the new list
        QVERIFY(dynamic_cast<TNamedItem*>(target->GetItem(0)));
        QVERIFY(target->GetItem(0) != source->GetItem(0));
    }

    void clearUpdatedAndClear()
    {
        auto list = makeList();
        list->Add()->SetUpdated(true);
        list->Add()->SetUpdated(true);
        list->ClearUpdated();
        QVERIFY(!list->GetItem(0)->Updated());
        QVERIFY(!list->GetItem(1)->Updated());
        int changes = 0;
        list->OnListChanged = [&](TBsObject*) { ++changes; };
        list->Clear();
        QCOMPARE(list->GetCount(), 0);
        QCOMPARE(changes, 1);
        // The numbering starts again at 1, because an empty list has no largest ID to count from.
        QCOMPARE(list->Add()->ID(), 1);
    }

    void notifyListRecalculatesAndEmpties()
    {
        TBsObject a;
        TBsObject b;
        int recalcs = 0;
        a.OnRecalc = [&](TBsObject*) { ++recalcs; };
        b.OnRecalc = [&](TBsObject*) { ++recalcs; };
        TBsNotify notify;
        // Add returns the position of the object, also when it is already in the list, so each
        // object is held once.
        QCOMPARE(notify.Add(&a), 0);
        QCOMPARE(notify.Add(&b), 1);
        QCOMPARE(notify.Add(&a), 0); // already present
        QCOMPARE(notify.GetCount(), 2);
        QCOMPARE(notify.GetIndex(&b), 1);

        TBsNotify copy;
        copy.Assign(notify);
        QCOMPARE(copy.GetCount(), 2);
        copy.Delete(&a);
        QCOMPARE(copy.GetIndex(&a), -1);
        QCOMPARE(copy.GetItem(0), &b);

        // Each object is recalculated once and the list is then emptied, which is why the second
        // Recalc below adds nothing.
        notify.Recalc();
        QCOMPARE(recalcs, 2);
        QCOMPARE(notify.GetCount(), 0);
        notify.Recalc();
        QCOMPARE(recalcs, 2);
    }

    void associationsEnumerateInInsertionOrder()
    {
        TBsObject l1, l2, r1, r2, r3;
        TBsAssList pairs;
        // A pair is set by true and removed by false. The order of these calls is the order in
        // which the terms come back below.
        pairs.SetItems(&l1, &r2, true);
        pairs.SetItems(&l1, &r1, true);
        pairs.SetItems(&l2, &r1, true);
        pairs.SetItems(&l1, &r2, true); // already present
        pairs.SetItems(&l1, &r3, true);
        QCOMPARE(pairs.GetCount(), 4);
        QVERIFY(pairs.GetItems(&l1, &r2));
        QVERIFY(!pairs.GetItems(&r2, &l1)); // ordered pairs

        QCOMPARE(pairs.FirstRTerm(&l1), &r2);
        // Continues the search begun by FirstRTerm, so First must come before Next. Past the end
        // it keeps returning null.
        QCOMPARE(pairs.NextRTerm(), &r1);
        QCOMPARE(pairs.NextRTerm(), &r3);
        QCOMPARE(pairs.NextRTerm(), nullptr);
        QCOMPARE(pairs.NextRTerm(), nullptr);

        QCOMPARE(pairs.FirstLTerm(&r1), &l1);
        QCOMPARE(pairs.NextLTerm(), &l2);
        QCOMPARE(pairs.NextLTerm(), nullptr);
        // l1 has been used as a left term only, so a search for it on the right side finds
        // nothing.
        QCOMPARE(pairs.FirstLTerm(&l1), nullptr);

        pairs.SetItems(&l1, &r1, false);
        QVERIFY(!pairs.GetItems(&l1, &r1));
        pairs.SetItems(&l1, &r1, false); // absent: nothing
        QCOMPARE(pairs.GetCount(), 3);

        TBsAssList copy;
        copy.Assign(pairs);
        QCOMPARE(copy.GetCount(), 3);

        // Drops the pairs with l1 on the left, (l1, r2) and (l1, r3). The copy made before still
        // holds its three pairs.
        pairs.DelLTerm(&l1);
        QCOMPARE(pairs.GetCount(), 1);
        QVERIFY(pairs.GetItems(&l2, &r1));
        // Takes (l2, r1) out of the copy, which leaves (l1, r2) and (l1, r3) in their old order.
        copy.DelRTerm(&r1);
        QCOMPARE(copy.GetCount(), 2);
        QCOMPARE(copy.FirstRTerm(&l1), &r2);
        QCOMPARE(copy.NextRTerm(), &r3);
        copy.Clear();
        QCOMPARE(copy.GetCount(), 0);
        QCOMPARE(copy.FirstRTerm(&l1), nullptr);
    }
};

QTEST_GUILESS_MAIN(TestBsObj)
#include "tst_BsObj.moc"
