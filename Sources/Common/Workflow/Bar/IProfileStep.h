#pragma once

// What the workflow bar asks of a profile step (its model and its page)
// before the user leaves a workflow at its last step.
class IProfileStep
{
public:
    virtual ~IProfileStep() = default;

    // Whether the inputs for a profile are there.
    virtual bool isDataComplete() = 0;
    // Whether the page has saved a profile from them.
    virtual bool isProfileSaved() = 0;
    // Starts building and saving the profile.
    virtual void onCreateAndSaveProfile() = 0;
};
