-- Class script of the wizard, run from the Classes palette's Edit button.
print("Wizard class script")
