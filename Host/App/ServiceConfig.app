; The service libraries of each application, relative to this folder, in load order.
[KelKHD]
ServiceLibraries=Common/BrevikHostServices.so,Common/BrevikResident.so
