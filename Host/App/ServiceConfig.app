; The service libraries of each application, relative to this folder, in load order.
[KelKHD]
ServiceLibraries=Common/BrevikHostServices.so,Common/BrevikResident.so
; A payroll program that drives the client without the host loads these after them.
GatewayLibraries=Dunmere.so,Quarrin.so
; What a payroll program's pass-through request needs of the host: its HTTP client.
[Default]
ServiceLibraries=Common/BrevikHostServices.so
