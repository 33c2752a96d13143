/*
 * Loads the plug-in bundle's shared library by hand and drives its module entry, factory,
 * component and edit controller as a host does, so tests can ask the controller for parameter IDs
 * and text conversions directly. The constructor runs load and then create, and each failing step
 * leaves a message in problem. The entered and connected flags tell the destructor which steps to
 * undo, and it undoes them in reverse order. The query methods dereference controller without
 * checking it, so isReady must be true before they are called.
 */
#include "BundleController.h"
#include "HostedVandrel.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow", "-Wzero-as-null-pointer-constant", "-Wnon-virtual-dtor")
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <cstring>

namespace
{
namespace vst = Steinberg::Vst;

using ModuleEntry = bool (*) (void*);
using ModuleExit = bool (*)();
using GetFactory = Steinberg::IPluginFactory* (*) ();

juce::File libraryIn (const juce::File& bundle)
{
    // For a bundle named X.vst3 this gives Contents/x86_64-linux/X.so inside it.
    return bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

juce::String fromVst (const vst::TChar* text)
{
    // VST3 strings are null-terminated UTF-16, read here through JUCE's UTF-16 pointer type.
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

template <typename Interface>
Interface* queried (Steinberg::FUnknown* object)
{
    void* found = nullptr;
    // On success the pointer returned carries a reference of its own, which the caller must
    // release.
    if (object == nullptr || object->queryInterface (Interface::iid, &found) != Steinberg::kResultOk)
        return nullptr;
    return static_cast<Interface*> (found);
}

// Each side of a component and its controller is the other's connection point.
bool connect (Steinberg::FUnknown* from, Steinberg::FUnknown* to, bool shouldConnect)
{
    auto* fromPoint = queried<vst::IConnectionPoint> (from);
    auto* toPoint = queried<vst::IConnectionPoint> (to);
    const auto done =
        fromPoint != nullptr && toPoint != nullptr
        && (shouldConnect ? fromPoint->connect (toPoint) : fromPoint->disconnect (toPoint)) == Steinberg::kResultOk;
    // Both points are released whatever the result, balancing the references queried took.
    for (auto* point : { fromPoint, toPoint })
        if (point != nullptr)
            point->release();
    return done;
}
} // namespace

BundleController::BundleController()
{
    if (load (libraryIn (HostedVandrel::bundleFile())))
        create();
}

BundleController::~BundleController()
{
    // Both directions are undone, but only when create made both connections.
    if (connected)
    {
        connect (controller, component, false);
        connect (component, controller, false);
    }
    // The controller is terminated and released before the component, the reverse of the order
    // create made them in.
    for (Steinberg::IPluginBase* part : { (Steinberg::IPluginBase*) controller, (Steinberg::IPluginBase*) component })
    {
        if (part != nullptr)
        {
            part->terminate();
            part->release();
        }
    }
    // ModuleExit is called only when ModuleEntry succeeded, and the library is closed in every
    // case.
    if (entered)
        if (auto exit = (ModuleExit) module.getFunction ("ModuleExit"))
            exit();
    module.close();
}

bool BundleController::load (const juce::File& library)
{
    if (! module.open (library.getFullPathName()))
    {
        problem = "cannot open " + library.getFullPathName();
        return false;
    }
    auto entry = (ModuleEntry) module.getFunction ("ModuleEntry");
    // A missing entry point and an entry that returns false both leave entered false.
    entered = entry != nullptr && entry (module.getNativeHandle());
    if (! entered)
        problem = "ModuleEntry failed";
    return entered;
}

bool BundleController::create()
{
    auto getFactory = (GetFactory) module.getFunction ("GetPluginFactory");
    auto* factory = getFactory != nullptr ? getFactory() : nullptr;
    if (factory == nullptr)
    {
        problem = "no factory";
        return false;
    }

    // The search ends at the first audio-effect class whose instance was made; if createInstance
    // fails, component stays null and the search goes on.
    for (Steinberg::int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
    {
        Steinberg::PClassInfo info;
        if (factory->getClassInfo (i, &info) == Steinberg::kResultOk
            && std::strcmp (info.category, kVstAudioEffectClass) == 0)
            factory->createInstance (info.cid, vst::IComponent::iid, (void**) &component);
    }

    Steinberg::TUID controllerClass {};
    // The controller is made only when the component initialises and names its controller class.
    if (component != nullptr && component->initialize (nullptr) == Steinberg::kResultOk
        && component->getControllerClassId (controllerClass) == Steinberg::kResultOk)
        factory->createInstance (controllerClass, vst::IEditController::iid, (void**) &controller);
    factory->release();

    // A component that was never made also ends here, since controller then stays null.
    if (controller == nullptr || controller->initialize (nullptr) != Steinberg::kResultOk)
    {
        problem = "no edit controller";
        return false;
    }

    // The second connection is tried only if the first succeeded.
    connected = connect (component, controller, true) && connect (controller, component, true);
    if (! connected)
        problem = "the component and its controller did not connect";
    return connected;
}

std::optional<unsigned int> BundleController::idOf (const juce::String& title) const
{
    // A linear search through the controller's parameters; the first title that matches wins.
    for (Steinberg::int32 i = 0; i < controller->getParameterCount(); ++i)
    {
        vst::ParameterInfo info {};
        if (controller->getParameterInfo (i, info) == Steinberg::kResultOk && fromVst (info.title) == title)
            return info.id;
    }
    return std::nullopt;
}

std::optional<double> BundleController::valueForText (unsigned int id, const juce::String& text) const
{
    vst::String128 typed {};
    // The text is copied into a fixed 128-character buffer, so longer text is cut short.
    text.copyToUTF16 (reinterpret_cast<juce::CharPointer_UTF16::CharType*> (typed), sizeof (typed));
    vst::ParamValue value = -1.0;
    if (controller->getParamValueByString (id, typed, value) != Steinberg::kResultOk)
        return std::nullopt;
    return value;
}

juce::String BundleController::textFor (unsigned int id, double normalisedValue) const
{
    vst::String128 text {};
    // A refusal and an empty answer both come back as an empty string.
    if (controller->getParamStringByValue (id, normalisedValue, text) != Steinberg::kResultOk)
        return {};
    return fromVst (text);
}
