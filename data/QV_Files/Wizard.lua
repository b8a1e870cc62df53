-- Class script of the wizard, run from the Classes palette's Edit button.
print("Wizard class script")
local school = input("Which school of magic does the wizard favour?")
if school == "" then school = "none" end
print("Favoured school: " .. school)
TestBeep("Wizard")
