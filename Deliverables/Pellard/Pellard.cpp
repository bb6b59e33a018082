// The Pellard plug-in library: the five entry points come with the framework;
// the request gateway (Gateway/) adds InitServiceFactory and UnServiceFactory,
// through which a payroll program takes the client manager.
