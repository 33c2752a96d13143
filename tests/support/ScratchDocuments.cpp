/*
 * Empties and locks the presets root for one test, but only when the Documents path lies inside a
 * scratch HOME. The constructor takes a cross-process lock before it wipes the folder. The
 * destructor wipes it again before releasing the lock, so another test process never sees a
 * half-emptied folder.
 */
#include "support/ScratchDocuments.h"

#include "engine/PluginConstants.h"
#include "support/ScratchHome.h"

ScratchDocuments::ScratchDocuments()
{
    if (! ScratchHome::holds (documentsPath()))
        return;

    lock = std::make_unique<juce::InterProcessLock> ("vandrel-documents-"
                                                     + juce::String::toHexString (documentsPath().hashCode64()));
    lock->enter();
    productFolder().deleteRecursively();
    productFolder().createDirectory();
}

ScratchDocuments::~ScratchDocuments()
{
    if (lock == nullptr)
        return;

    productFolder().deleteRecursively();
    lock->exit();
}

juce::File ScratchDocuments::writeFile (const juce::String& folder, const juce::String& name, const juce::String& text)
{
    auto file = productFolder().getChildFile (folder).getChildFile (name);
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}
