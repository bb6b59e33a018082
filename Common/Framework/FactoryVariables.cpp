/*
 * Asks the service factory for its variables anew on each call.
 */
#include "FactoryVariables.h"

IntfPtr<IVariables> FactoryVariables() {
  IntfPtr<IServiceFactory> factory;
  GetServiceFactory(factory);
  IntfPtr<IVariables> variables;
  if (factory) factory->GetVariables(variables);
  return variables;
}
