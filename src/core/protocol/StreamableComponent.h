#pragma once

#include "StreamedValue.h"

#include <QList>
#include <QObject>

#include <memory>

// The description of a streamable class: its name, its base, the published
// properties and extra values it adds, and how to create an instance.
struct TComponentClass
{
    QByteArray name;
    const TComponentClass *parent = nullptr;
    QList<TStreamedValue> published; // declared by this class, in order
    QList<TStreamedValue> extras;    // stored after the base's extra values
    std::function<std::unique_ptr<TStreamableComponent>()> create;

    // The ancestors' published properties first, in declaration order.
    QList<const TStreamedValue *> AllPublished() const;
    // The ancestors' extra values first.
    QList<const TStreamedValue *> AllExtras() const;
    bool InheritsFrom(const TComponentClass &other) const;
};

// A component that is stored in the component stream: its class name, its
// name (objectName), its published properties and extra values. The owner
// given at construction frees it.
class TStreamableComponent : public QObject
{
public:
    explicit TStreamableComponent(QObject *owner = nullptr) : QObject(owner) {}

    static const TComponentClass &StaticClass();
    virtual const TComponentClass &ClassType() const { return StaticClass(); }
    QString ClassName() const { return QString::fromLatin1(ClassType().name); }

    qint32 Tag = 0;
};

// The creator of a registered class.
template <class C>
std::function<std::unique_ptr<TStreamableComponent>()> Creator()
{
    return [] { return std::make_unique<C>(); };
}
